#pragma once

#include <cstdint>

/** Which ports are open, as one byte of bits. The whole byte is compared:
    ConnectionConnected means both editor ports, ConnectionUpdateMode both
    update-mode ports. */
enum ConnectionState : std::uint8_t
{
    ConnectionOutputOpen = 0x01,
    ConnectionInputOpen = 0x02,
    ConnectionUpdateOutputOpen = 0x04,
    ConnectionUpdateInputOpen = 0x08,
    ConnectionConnected = 0x03,
    ConnectionUpdateMode = 0x0C
};
