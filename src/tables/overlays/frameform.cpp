#include "tables/overlays/frameform.h"

#include "framework/handles.h"
#include "tables/logic/turnlogic.h"
#include "tables/overlays/coveredparts.h"

namespace kova::tables {

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The table's frame as the table sees it. A frame closed by other means
// (it frees itself) is forgotten, never freed twice.
class TFrameOverlay : public TTableFrame {
public:
    explicit TFrameOverlay(TPokerTable& table) {
        form_ = kova::TCustomForm::Create<TFrameForm>(nullptr);
        form_->OnDestroy = [this](kova::TObject*) { form_ = nullptr; };
        form_->AttachToTable(table.Window());
    }
    ~TFrameOverlay() override {
        if (!form_) return;
        form_->OnDestroy = nullptr;
        form_->Free();
    }
    void SetState(int32_t state) override {
        if (form_) form_->SetState(state);
    }
    void SetShown(bool shown) override {
        if (form_) ShowWindow(form_->Handle(), shown ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    uintptr_t Window() const override { return form_ ? reinterpret_cast<uintptr_t>(form_->Handle()) : 0; }
    void SetCovered(const TCoverage& parts) override {
        if (form_) form_->SetCovered(parts);
    }

private:
    TFrameForm* form_ = nullptr;
};

}  // namespace

std::unique_ptr<TTableFrame> MakeFrameOverlay(TPokerTable& table) { return std::make_unique<TFrameOverlay>(table); }

// The window is shaped to the band the pen draws in, or to nothing in state
// 0, rather than colour-keyed: a colour-keyed window over the table can hide
// the table's pixels from screen reads on some systems even where it is
// transparent (under Wine it showed nothing of its band either), and the
// Fold button must stay readable.
TFrameForm::TFrameForm(kova::TComponent* owner) : kova::TForm(owner) {
    // A band in the turn's alert colour round a poker client's table: the
    // skinning leaves it as it is (it skips the tag -98).
    SetTag(-98);
    RegisterMethod("FormPaint", kova::TNotifyEvent([this](kova::TObject*) {
                       if (current_ != 0) Stroke(current_);
                   }));
    RegisterMethod("FormClose",
                   kova::TCloseEvent([](kova::TObject*, kova::TCloseAction& action) { action = kova::caFree; }));
}

void TFrameForm::CreateParams(kova::TCreateParams& p) {
    kova::TForm::CreateParams(p);
    p.Style |= WS_POPUP;
    // Clicks fall through to the table; the frame never takes the focus.
    p.ExStyle |= WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
}

void TFrameForm::AttachToTable(HWND table) {
    table_ = table;
    // Layered (opaque): only a layered window with WS_EX_TRANSPARENT lets
    // every click through to the window below it (Wine hands a press made
    // at the display to the window it lies on otherwise). The region cuts
    // it to its band.
    SetAlphaBlendValue(255);
    SetAlphaBlend(true);
    SetParentWindow(table);
    RECT r{};
    GetWindowRect(table, &r);
    SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    HandleNeeded();
    RECT client{};
    GetClientRect(Handle(), &client);
    ShapeToBand(client, 0);
    // Shown without taking the focus from the table.
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    visible_ = true;
}

void TFrameForm::SetState(int32_t state) {
    if (state < 0 || state > 3) state = 0;
    RECT table{}, mine{};
    if (!table_ || !GetWindowRect(table_, &table)) return;
    GetWindowRect(Handle(), &mine);
    if (SameRect(table, mine)) {
        requested_ = state;
        if (state != current_) {
            Draw(state);
            current_ = state;
        }
        return;
    }
    Draw(0);
    SetWindowPos(Handle(), nullptr, table.left, table.top, table.right - table.left, table.bottom - table.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    StoreBounds(table.left, table.top, table.right - table.left, table.bottom - table.top);
    Draw(state);
    requested_ = state;
    if (state != current_) {
        Draw(state);
        current_ = state;
    }
}

void TFrameForm::SetCovered(const TCoverage& parts) {
    RECT mine{};
    if (parts == covered_ && GetWindowRect(Handle(), &mine) && mine.left == cutAt_.x && mine.top == cutAt_.y) return;
    covered_ = parts;
    bandSize_ = SIZE{-1, -1};
    RECT client{};
    GetClientRect(Handle(), &client);
    ShapeToBand(client, bandPen_);
}

// The window covers only the band the pen draws in (half the pen lies
// inside the edges): the table's own pixels inside, the Fold button among
// them, stay uncovered for whoever reads them from the screen. What other
// windows cover of the table is cut out of it too.
void TFrameForm::ShapeToBand(const RECT& client, int32_t penWidth) {
    RECT mine{};
    GetWindowRect(Handle(), &mine);
    if (client.right == bandSize_.cx && client.bottom == bandSize_.cy && penWidth == bandPen_ &&
        mine.left == cutAt_.x && mine.top == cutAt_.y)
        return;
    bandSize_ = SIZE{client.right, client.bottom};
    bandPen_ = penWidth;
    cutAt_ = POINT{mine.left, mine.top};
    const int32_t inset = penWidth / 2 + 1;
    kova::TGdiObject<HRGN> band(
        CreateRectRgn(0, 0, penWidth == 0 ? 0 : client.right, penWidth == 0 ? 0 : client.bottom));
    if (penWidth != 0 && client.right > 2 * inset && client.bottom > 2 * inset) {
        kova::TGdiObject<HRGN> inner(CreateRectRgn(inset, inset, client.right - inset, client.bottom - inset));
        CombineRgn(band.Get(), band.Get(), inner.Get(), RGN_DIFF);
    }
    CutOut(band.Get(), covered_, cutAt_);
    if (SetWindowRgn(Handle(), band.Get(), TRUE)) (void)band.Release();  // the window owns the region now
}

void TFrameForm::Draw(int32_t state) {
    RECT r{};
    GetClientRect(Handle(), &r);
    ShapeToBand(r, state == 0 ? 0 : FramePenWidth(EngineOptions.FrameThickness));  // state 0: nothing shows
    lastColour_ = Stroke(state);
    ++draws_;
}

// The outline of the client rectangle: down the left edge, along the
// bottom, up the right edge and back along the top. The band the window is
// cut to is filled first: a wide pen covers half its width inside the
// edges, or a pixel less on some sides, which would leave a line of the
// window's own colour along the inside of the band.
uint32_t TFrameForm::Stroke(int32_t state) {
    const uint32_t c = FrameStateColour(state);
    const COLORREF colour = c == InvalidColour ? kova::ColorToRGB(Color()) : static_cast<COLORREF>(c);
    HWND h = Handle();
    RECT r{};
    GetClientRect(h, &r);
    kova::TWindowDC dc(h);
    if (!dc) return colour;
    {
        kova::TGdiObject<HBRUSH> band(CreateSolidBrush(colour));
        FillRect(dc.Get(), &r, band.Get());  // the window's region keeps it to the band
    }
    kova::TGdiObject<HPEN> pen(CreatePen(PS_SOLID, FramePenWidth(EngineOptions.FrameThickness), colour));
    kova::TSelection selected(dc.Get(), pen.Get());
    MoveToEx(dc.Get(), r.left, r.top, nullptr);
    LineTo(dc.Get(), r.left, r.bottom);
    LineTo(dc.Get(), r.right, r.bottom);
    LineTo(dc.Get(), r.right, r.top);
    LineTo(dc.Get(), r.left, r.top);
    return colour;
}

}  // namespace kova::tables
