#pragma once

#include <exception>

// The window toolkit's events, each handed to the screen that is current
// when it arrives (GameFlowManager::getCurrentHandler), so a screen switch
// made while one event is handled takes effect with the next. A key's
// release reaches a screen only when that screen received its press: the
// release of a key whose press changed the screen (or that was pressed
// before the screen came) goes nowhere. A release reaches the screen as the
// character its press did, whatever modifier keys went down or up between
// them: 'q' pressed and let go with Shift down comes up as 'q', not 'Q'. It
// comes when the display has the key up, at the latest before the next
// frame, even when the toolkit never hands it over; and not while the key
// is still down (HeldKeys, with the window's Keyboard). A press in the form
// of a key held reaches the screen after that key's release: a key tapped
// twice within one frame is two taps, a second key of a held key's
// character a second press. A repeat of a key held reaches no screen; where
// the keyboard cannot tell an event's key, a press that may be one reaches
// it at the next frame, if its key is down then.
//
// Every event passes one gate: once the game is ending (GameEnd.h: the
// player left, a stop signal came, an event failed) no screen receives
// another, and the main loop is asked to return as the event at hand is
// done.
//
// No C++ exception may travel through the toolkit's C frames: a callback
// keeps the first exception that reaches it, which ends the game (the
// desktop is restored first, every later event ignored); the start path
// rethrows it once the loop has returned.

void onDisplay();
void onReshape(int width, int height);
void onKeyboard(unsigned char key, int x, int y);
void onKeyboardUp(unsigned char key, int x, int y);
// The two above with the modifier keys held (GLUT_ACTIVE_SHIFT, _CTRL,
// _ALT) given rather than asked of the toolkit, which answers only inside
// its callbacks (tests).
void keyPressed(unsigned char key, int modifiers, int x, int y);
void keyReleased(unsigned char key, int modifiers, int x, int y);
void onSpecial(int key, int x, int y);
void onSpecialUp(int key, int x, int y);
// Ticks the frame clock, lets go of the keys held that the display has up
// and hands over the presses held back whose keys it has down (asking it
// only while a key is held or a press held back), runs the screen's idle
// step, then reports pending toolkit errors.
void onIdle();
// State 0: mouseDown, 1: mouseUp, anything else nothing. Only buttons 0 to 2
// are passed on: the wheel's clicks (3 to 6) are no buttons.
void onMouse(int button, int state, int x, int y);
// Motion with and without a button held.
void onMotion(int x, int y);

// Registers the nine callbacks with the current window (ten registrations:
// motion and passive motion both go to onMotion).
void registerGlutCallbacks();

// The exception a callback kept, or null.
std::exception_ptr pendingEventException();
// Rethrows the kept exception, if any, and forgets it.
void rethrowPendingEventException();
// Forgets a kept exception, an end asked for and the keys held, so events
// are handled afresh (tests).
void clearPendingEventException();
