#include "device/FileAccess.h"

#include <optional>

#if JUCE_WINDOWS
    #ifndef NOMINMAX
        #define NOMINMAX
    #endif
    #include <windows.h>
    #include <string>
#else
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace FileAccess
{
namespace
{
#if JUCE_WINDOWS
/** The path as the system's wide functions take it. A full path as long as the
    old 260-character limit or longer is given in the extended form, which has none. */
std::wstring systemPath (const juce::String& path)
{
    std::wstring wide (path.replaceCharacter ('/', '\\').toWideCharPointer());

    if (wide.size() < MAX_PATH || wide.rfind (L"\\\\?\\", 0) == 0)
        return wide;

    if (wide.rfind (L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + wide.substr (2);

    if (wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\')
        return L"\\\\?\\" + wide;

    return wide;
}

/** Puts the written temporary file in the target's place. Replacing an existing
    file keeps its attributes and access rights. */
bool putInPlace (const juce::File& temporary, const juce::File& target)
{
    const auto from = systemPath (temporary.getFullPathName());
    const auto to = systemPath (target.getFullPathName());

    if (target.existsAsFile()
        && ReplaceFileW (to.c_str(), from.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
        return true;

    // A new file, or a file system where the target cannot be replaced that way.
    return MoveFileExW (from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
/** Gives the new file the permissions, owner and group of the file it replaces.
    Only a privileged user can give a file another owner, and only to a group of
    one's own: what cannot be kept of those is left. */
bool keepPermissions (const juce::File& target, std::FILE* file)
{
    struct stat existing
    {};
    if (::stat (target.getFullPathName().toRawUTF8(), &existing) != 0)
        return true; // nothing there yet

    const int descriptor = ::fileno (file);
    if (::fchown (descriptor, existing.st_uid, existing.st_gid) != 0)
    {
        [[maybe_unused]] const int groupKept = ::fchown (descriptor, (uid_t) -1, existing.st_gid);
    }

    return ::fchmod (descriptor, existing.st_mode & 07777) == 0;
}

bool putInPlace (const juce::File& temporary, const juce::File& target)
{
    return std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
#endif

/** The file that the bytes for the path belong in: the path's own file or, for a
    symbolic link (or a chain of them), the file it ends at. None when a link
    cannot be followed. */
std::optional<juce::File> finalTarget (const juce::String& path)
{
    auto target = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    for (int links = 0; target.isSymbolicLink(); ++links)
    {
        const auto next = target.getLinkedTarget();
        if (next == target || links == 40)
            return {};
        target = next;
    }

    return target;
}
} // namespace

std::FILE* openFile (const juce::String& path, const char* mode)
{
#if JUCE_WINDOWS
    std::FILE* file = nullptr;
    if (_wfopen_s (&file, systemPath (path).c_str(), juce::String (mode).toWideCharPointer()) != 0)
        return nullptr;
    return file;
#else
    return std::fopen (path.toRawUTF8(), mode);
#endif
}

FilePtr open (const juce::String& path, const char* mode)
{
    return FilePtr (openFile (path, mode));
}

bool replaceFile (const juce::String& path, const void* data, size_t size)
{
    const auto target = finalTarget (path);
    if (! target.has_value())
        return false;

    // The temporary file removes itself when it is still there.
    juce::TemporaryFile temporary (*target, juce::TemporaryFile::useHiddenFile);

    auto* file = openFile (temporary.getFile().getFullPathName(), "wb");
    if (file == nullptr)
        return false;

    bool written = size == 0 || std::fwrite (data, 1, size, file) == size;
    written = std::fflush (file) == 0 && written;
#if ! JUCE_WINDOWS
    written = written && keepPermissions (*target, file);
#endif
    written = std::fclose (file) == 0 && written;

    return written && putInPlace (temporary.getFile(), *target);
}
} // namespace FileAccess
