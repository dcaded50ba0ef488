#pragma once

// The one place that knows every subsystem: it tells the main window what to attach to its pages
// (keys, buttons, windows, menu commands), in a fixed order. The program calls it before building
// the main window; so does every test that builds one.
void installSubsystems();
