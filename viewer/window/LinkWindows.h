#pragma once
// The windows that the document's links open: pictures (TImagePlayerForm) and media clips
// (TMediaPlayerForm), installed into the document front end so that OpenLink can make them.

#include "platform/system/ScreenText.h"

#include <functional>

class TLinkWindowFactory;

// Installs the factory that opens the link windows, owned by the main window; returns the
// previous factory.
TLinkWindowFactory* InstallLinkWindows();

// Runs a step of a link window; an exception leaving it is reported once (in the application's
// exception box unless a reporter is installed) and the window stays open.
void RunLinkWindowStep(const std::function<void()>& step);

// Replaces where failures of the link windows are reported (tests record them); an empty
// function restores the exception box. Returns the previous reporter.
using LinkErrorReporter = std::function<void(const platform::ScreenText&)>;
LinkErrorReporter InstallLinkErrorReporter(LinkErrorReporter reporter);
