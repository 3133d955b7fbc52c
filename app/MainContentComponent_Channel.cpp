// Incoming channel messages from the instrument.

#include "app/MainContentComponent.h"

void MainContentComponent::handleChannelMessage (const CCustomMessage&)
{
    // Logging and mapping incoming channel messages onto the pages comes with the
    // pages that show them.
}
