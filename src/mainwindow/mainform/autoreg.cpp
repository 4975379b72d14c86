#include "mainwindow/mainform/autoreg.h"

#include "mainwindow/mainform/logic/readabletext.h"
#include "tables/model/enginelog.h"
#include "tables/model/variables.h"

namespace kova::mainwindow {

namespace {

constexpr TColor RunningColour = static_cast<TColor>(0x008000);  // RGB(0, 128, 0)
constexpr TColor StoppedColour = static_cast<TColor>(0x0000FF);  // RGB(255, 0, 0)

// The panel keeps its own colour in every skin, so its text is the
// program's too: black or white, whichever reads on that colour (the
// skin's text colour may not).
void ShowStatus(TPanel* status, bool running) {
    if (!status) return;
    const TColor colour = running ? RunningColour : StoppedColour;
    status->SetCaption(running ? "Running" : "Stopped");
    status->SetColor(colour);
    status->Font()->SetColor(TextColourOn(colour));
    status->Invalidate();
}

}  // namespace

TAutoRegControls::TAutoRegControls(TForm& form) {
    form.BindField("StatusSNG", StatusSNG);
    form.BindField("StatusSNGFTP", StatusSNGFTP);
    form.RegisterMethod("StartSNGBtnClick", TNotifyEvent([this](TObject*) { StartAutoRegPokerStars(); }));
    form.RegisterMethod("StopSngBtnClick", TNotifyEvent([this](TObject*) { StopAutoRegPokerStars(); }));
    form.RegisterMethod("StartSNGBtnFTPClick", TNotifyEvent([this](TObject*) { StartAutoRegFTP(); }));
    form.RegisterMethod("StopSngBtnFTPClick", TNotifyEvent([this](TObject*) { StopAutoRegFTP(); }));
}

// The lobby adapters see the switch on their next tick, and only while a
// config runs: the log says so.
void TAutoRegControls::StartAutoRegPokerStars() {
    tables::AutoRegistratorRunning = 1;
    ShowStatus(StatusSNG, true);
    tables::EngineLog(StartingAutoRegLog);
}

void TAutoRegControls::StopAutoRegPokerStars() {
    tables::AutoRegistratorRunning = 0;
    ShowStatus(StatusSNG, false);
}

void TAutoRegControls::StartAutoRegFTP() {
    tables::FullTiltRegistratorRunning = 1;
    ShowStatus(StatusSNGFTP, true);
    tables::EngineLog(StartingAutoRegLog);
}

void TAutoRegControls::StopAutoRegFTP() {
    tables::FullTiltRegistratorRunning = 0;
    ShowStatus(StatusSNGFTP, false);
}

}  // namespace kova::mainwindow
