// The window manager on the headless backend for fixtures that need no display:
// a connection with its queue, and the container window the register tests use
// as the register view.
#pragma once

#include <pm/pm.h>

namespace harness {

// Starts the window manager on the null backend and makes the message queue;
// false when either fails (hab and hmq say how far it got).
bool open_headless(HAB& hab, HMQ& hmq);
// Destroys the queue and ends the connection, as far as they were made.
void close_headless(HAB& hab, HMQ& hmq);

// A container window of mini-records on the desktop, 600 x 201 at the bottom of
// the z-order, with the register view's id (400).
HWND create_register_view();

} // namespace harness
