#pragma once

namespace klx {

// What the link itself knows of the controller: whether it answered the identification.
// Commands are written only while it did.
struct LinkState
{
    bool PortOnline = false;
};

} // namespace klx
