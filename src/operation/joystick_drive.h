#pragma once

namespace klx {

class Session;

// The joystick pad's drives and stops. Direction buttons by place (0 left, 1 right, 2 top,
// 3 bottom), corners 0 top left, 1 top right, 2 bottom right, 3 bottom left; stops 0 left,
// 1 right, 2 top, 3 bottom, 4 centre.

// Press (left button or Enter down) and release of the direction and corner buttons.
void JoyRunDown(Session &s, int k);
void JoyRunUp(Session &s, int k);
void JoyRunXYDown(Session &s, int corner);
void JoyRunXYUp(Session &s, int corner);
// A stop button: with the scan handshake for the left button, without it for Enter.
void JoyStop(Session &s, int stop, bool handshake);

// A two-axis drive for the corner.
void DriveStartBoth(Session &s, int corner);

} // namespace klx
