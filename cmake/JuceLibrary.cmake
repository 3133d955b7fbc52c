# JUCE compiled once into a static library that the program, the tests and the
# benchmarks all link. Its settings travel with it as usage requirements.

add_library(nelvor_juce STATIC)

target_link_libraries(nelvor_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_utils)

# The framework's recommended configuration flags would compile everything at -O0
# in a Debug build; the project's own build types decide the optimisation.

set(NELVOR_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_DARK_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_USE_XSHM=1
    JUCE_USE_XRENDER=0
    JUCE_USE_XCURSOR=1
    JUCE_JACK=0
    JUCE_ALSA=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_PLUGINHOST_LADSPA=0)

target_compile_definitions(nelvor_juce PUBLIC ${NELVOR_JUCE_DEFINITIONS})

# Code that includes the JUCE headers must see them exactly as the library was
# compiled: hand the modules' definitions and include paths on. The headers are
# system headers to the project, so the project's warning flags check only its
# own code.
target_compile_definitions(nelvor_juce INTERFACE
    $<TARGET_PROPERTY:nelvor_juce,COMPILE_DEFINITIONS>)
target_include_directories(nelvor_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:nelvor_juce,INCLUDE_DIRECTORIES>)

# Debian strips JUCE's bundled zlib, libpng and libjpeg: link the system ones
# (for Windows, the static MinGW builds in NELVOR_WINDOWS_PREFIX).
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)

target_link_libraries(nelvor_juce PUBLIC ZLIB::ZLIB PNG::PNG JPEG::JPEG Threads::Threads)

if(WIN32)
    # The framework's JPEG loader needs jpeglib.h's `boolean` in its own namespace.
    target_include_directories(nelvor_juce BEFORE PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/include")
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(NELVOR_SYS REQUIRED IMPORTED_TARGET alsa freetype2 fontconfig x11)
    target_link_libraries(nelvor_juce PUBLIC PkgConfig::NELVOR_SYS ${CMAKE_DL_LIBS} rt)
endif()


# JUCE itself is not our code: keep its warnings out of the project's build log.
target_compile_options(nelvor_juce PRIVATE -w)
set_target_properties(nelvor_juce PROPERTIES UNITY_BUILD OFF)
