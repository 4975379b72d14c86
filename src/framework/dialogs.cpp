#include "framework/dialogs.h"

#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/windowshape.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kova {

namespace {
TDialogResponder g_responder;

int CALLBACK NoteFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The face the font's text is drawn in, as the font dialog lists it. A
// face name the system only stands another face in for (an old name such
// as "MS Sans Serif" where that face is not installed) is in no list: the
// dialog would open on its first face, in its first style and size.
void ToListedFace(HFONT font, LOGFONTA& lf) {
    TMemoryDC dc(nullptr);
    if (!dc) return;
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, lf.lfFaceName, LF_FACESIZE);
    bool listed = false;
    EnumFontFamiliesExA(dc.Get(), &wanted, NoteFamily, reinterpret_cast<LPARAM>(&listed), 0);
    if (listed) return;
    TSelection selected(dc.Get(), font);
    std::vector<char> metrics(GetOutlineTextMetricsA(dc.Get(), 0, nullptr));
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(metrics.data());
    if (metrics.size() >= sizeof *otm && GetOutlineTextMetricsA(dc.Get(), static_cast<UINT>(metrics.size()), otm)) {
        lstrcpynA(lf.lfFaceName, metrics.data() + reinterpret_cast<std::uintptr_t>(otm->otmpFamilyName), LF_FACESIZE);
        return;
    }
    char face[LF_FACESIZE] = {};
    if (GetTextFaceA(dc.Get(), LF_FACESIZE, face) > 0) lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
}

// Whether a window of another program owns `w` (a table's information
// panel belongs to its table).
bool OwnedByAnotherProgram(HWND w) {
    for (HWND o = GetWindow(w, GW_OWNER); o; o = GetWindow(o, GW_OWNER)) {
        DWORD process = 0;
        GetWindowThreadProcessId(o, &process);
        if (process != GetCurrentProcessId()) return true;
    }
    return false;
}

// While a file, folder, colour or font dialog runs its own loop, a look
// every little while puts the windows the dialog brought (shown windows of
// its owner's that were not there when it opened) back on top where the
// owner lies above them (not for a message box: its skinned border window,
// raised apart from it, lay over the box). Wine lifts a window over the
// others by itself where it reads that the display uncovered it, and a
// report read late (the owner uncovered where a form of ours closed a
// moment ago) lifts the owner over the dialog, the user's click going to
// the owner. Windows keeps an owned window above its owner. The owner's
// own windows stay where they are: its skinned frame's border window lies
// right beneath it (Wine may leave it under the owner's other windows, a
// table brought forward by the scan between them), and lifting it would
// lay the owner's caption over the dialog's.
class TOwnedAboveOwner {
public:
    explicit TOwnedAboveOwner(HWND owner) : owner_(owner), outer_(current_) {
        EnumThreadWindows(GetCurrentThreadId(), NoteOwnersOwn, reinterpret_cast<LPARAM>(this));
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, Look);
    }
    ~TOwnedAboveOwner() {
        if (timer_) KillTimer(nullptr, timer_);
        current_ = outer_;
    }
    TOwnedAboveOwner(const TOwnedAboveOwner&) = delete;
    TOwnedAboveOwner& operator=(const TOwnedAboveOwner&) = delete;

private:
    static BOOL CALLBACK NoteOwnersOwn(HWND w, LPARAM self) {
        auto* me = reinterpret_cast<TOwnedAboveOwner*>(self);
        if (GetWindow(w, GW_OWNER) == me->owner_) me->before_.push_back(w);
        return TRUE;
    }
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
        if (current_ && current_->owner_ && IsWindow(current_->owner_))
            EnumThreadWindows(GetCurrentThreadId(), Lift, reinterpret_cast<LPARAM>(current_));
    }
    static BOOL CALLBACK Lift(HWND w, LPARAM self) {
        auto* me = reinterpret_cast<TOwnedAboveOwner*>(self);
        const HWND owner = me->owner_;
        if (!IsWindowVisible(w) || GetWindow(w, GW_OWNER) != owner || (Topmost(owner) && !Topmost(w)) ||
            std::find(me->before_.begin(), me->before_.end(), w) != me->before_.end())
            return TRUE;
        for (HWND above = GetWindow(w, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
            if (above == owner) {
                BringToTopOfDisplay(w);
                break;
            }
        return TRUE;
    }
    static inline thread_local TOwnedAboveOwner* current_ = nullptr;
    HWND owner_;
    TOwnedAboveOwner* outer_;
    std::vector<HWND> before_;
    UINT_PTR timer_ = 0;
};

bool Shown(TCustomForm* f) { return f && f->HandleAllocated() && IsWindowVisible(f->Handle()); }

HWND ActiveOwner() {
    HWND w = GetActiveWindow();
    // Right after a modal form closes no window may be active yet (under
    // Wine the activation comes back to the form below only when the
    // display says so), the scan may have brought a table of another
    // program to the front, or the system may have activated a window that
    // belongs to another program's (a table's information panel): a
    // dialog owned by the hidden application window, or placed and
    // stacked with that table, would come up under the main form or far
    // from it, out of the user's reach. The form running modally owns it
    // instead (the dialog opens from inside its loop, and the form keeps
    // itself above the windows it disabled, the main form among them),
    // else the main form.
    if (!w || !IsWindowVisible(w) || OwnedByAnotherProgram(w)) {
        TCustomForm* f = Application() ? Application()->ModalForm() : nullptr;
        if (!Shown(f)) f = Application() ? Application()->MainForm() : nullptr;
        w = Shown(f) ? f->Handle() : nullptr;
    }
    if (!w && Application()) w = Application()->Handle();
    return w;
}
}  // namespace

void SetDialogResponder(TDialogResponder responder) { g_responder = std::move(responder); }
bool HasDialogResponder() { return static_cast<bool>(g_responder); }

TDialogAnswer AskDialogResponder(const TDialogRequest& r) {
    if (!g_responder) {
        TDialogAnswer a;
        a.handled = false;
        return a;
    }
    return g_responder(r);
}

int ShowMessageRequest(const TDialogRequest& r) {
    TDialogAnswer a = AskDialogResponder(r);
    if (a.handled) return a.result;
    MSGBOXPARAMSA p{};
    p.cbSize = sizeof p;
    p.hwndOwner = ActiveOwner();
    p.hInstance = GetModuleHandleA(nullptr);
    p.lpszText = r.text.c_str();
    p.lpszCaption = r.caption.c_str();
    p.dwStyle = MessageBoxStyle(r.type, r.buttons) | MB_TASKMODAL;
    // The Help button sends WM_HELP with this topic to the owner window.
    p.dwContextHelpId = static_cast<DWORD_PTR>(static_cast<unsigned>(r.helpContext));
    static_assert(IDOK == mrOk && IDCANCEL == mrCancel && IDABORT == mrAbort && IDRETRY == mrRetry &&
                  IDIGNORE == mrIgnore && IDYES == mrYes && IDNO == mrNo);
    const int result = MessageBoxIndirectA(&p);
    return result == 0 ? mrCancel : result;  // 0: the box could not be shown
}

int MessageDlg(const std::string& text, TMsgDlgType type, std::uint32_t buttons) {
    TDialogRequest r;
    r.kind = TDialogKind::Message;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    r.caption = Application() ? Application()->Title() : std::string();
    return ShowMessageRequest(r);
}

void ShowMessage(const std::string& text) { MessageDlg(text, mtCustom, mbOK); }

bool SelectDirectory(const std::string& caption, std::string& dir) {
    TDialogRequest r;
    r.kind = TDialogKind::Folder;
    r.caption = caption;
    r.initialDir = dir;
    TDialogAnswer a = AskDialogResponder(r);
    if (a.handled) {
        if (a.result != mrOk) return false;
        dir = a.folder;
        return true;
    }
    BROWSEINFOA bi{};
    bi.hwndOwner = ActiveOwner();
    bi.lpszTitle = caption.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = nullptr;
    {
        const TOwnedAboveOwner order(bi.hwndOwner);
        pidl = SHBrowseForFolderA(&bi);
    }
    if (!pidl) return false;
    char path[MAX_PATH] = {};
    bool ok = SHGetPathFromIDListA(pidl, path) != FALSE;
    CoTaskMemFree(pidl);
    if (ok) dir = path;
    return ok;
}

// --- colour ---------------------------------------------------------------

void TColorDialog::DefineProps(TPropList& L) {
    L.For<TColorDialog>().Color("Color", &TColorDialog::Color, &TColorDialog::SetColor);
}

bool TColorDialog::Execute() {
    TDialogRequest r;
    r.kind = TDialogKind::Color;
    r.color = color_;
    TDialogAnswer a = AskDialogResponder(r);
    if (a.handled) {
        if (a.result != mrOk) return false;
        color_ = a.color;
        return true;
    }
    static COLORREF custom[16] = {};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = ActiveOwner();
    cc.rgbResult = ColorToRGB(color_);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    const TOwnedAboveOwner order(cc.hwndOwner);
    if (!ChooseColorA(&cc)) return false;
    color_ = static_cast<TColor>(cc.rgbResult);
    return true;
}

// --- font -----------------------------------------------------------------

void TFontDialog::DefineProps(TPropList& L) {
    L.For<TFontDialog>()
        .Object("Font", [](TFontDialog* d) -> TObject* { return d->Font(); })
        .Event("OnApply", &TFontDialog::OnApply);
}

bool TFontDialog::Execute() {
    TDialogRequest r;
    r.kind = TDialogKind::Font;
    r.font = &font_;
    TDialogAnswer a = AskDialogResponder(r);
    if (a.handled) {
        if (a.result != mrOk) return false;
        if (!a.fontName.empty()) {
            font_.SetName(a.fontName);
            if (a.fontSize > 0) font_.SetSize(a.fontSize);
            font_.SetColor(a.fontColor);
            font_.SetStyle(a.fontStyle);
        }
        return true;
    }
    LOGFONTA lf{};
    GetObjectA(font_.Handle(), sizeof lf, &lf);
    ToListedFace(font_.Handle(), lf);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = ActiveOwner();
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = ColorToRGB(font_.Color());
    if (const TOwnedAboveOwner order(cf.hwndOwner); !ChooseFontA(&cf)) return false;
    // The font takes the chosen description; the handle made to carry it is ours.
    TGdiObject<HFONT> chosen(CreateFontIndirectA(&lf));
    font_.SetHandle(chosen.Get());
    font_.SetColor(static_cast<TColor>(cf.rgbColors));
    return true;
}

// --- files ----------------------------------------------------------------

void TOpenDialog::DefineProps(TPropList& L) {
    L.For<TOpenDialog>()
        .String("FileName", [](TOpenDialog* d) { return d->FileName; },
                [](TOpenDialog* d, const std::string& s) { d->FileName = s; })
        .String("Filter", [](TOpenDialog* d) { return d->Filter; },
                [](TOpenDialog* d, const std::string& s) { d->Filter = s; })
        .String("DefaultExt", [](TOpenDialog* d) { return d->DefaultExt; },
                [](TOpenDialog* d, const std::string& s) { d->DefaultExt = s; })
        .String("InitialDir", [](TOpenDialog* d) { return d->InitialDir; },
                [](TOpenDialog* d, const std::string& s) { d->InitialDir = s; })
        .String("Title", [](TOpenDialog* d) { return d->Title; },
                [](TOpenDialog* d, const std::string& s) { d->Title = s; });
}

bool TOpenDialog::Execute() {
    TDialogRequest r;
    r.kind = IsSave() ? TDialogKind::Save : TDialogKind::Open;
    r.caption = Title;
    r.fileName = FileName;
    r.initialDir = InitialDir;
    r.filter = Filter;
    r.defaultExt = DefaultExt;
    TDialogAnswer a = AskDialogResponder(r);
    if (a.handled) {
        if (a.result != mrOk) return false;
        FileName = a.fileName;
        return true;
    }
    // "Ini files|*.ini" -> "Ini files\0*.ini\0\0"
    std::string filter = Filter;
    for (char& c : filter)
        if (c == '|') c = '\0';
    filter.push_back('\0');
    filter.push_back('\0');
    std::vector<char> file(32768, '\0');
    std::strncpy(file.data(), FileName.c_str(), file.size() - 1);
    std::string ext = DefaultExt;
    while (!ext.empty() && (ext[0] == '*' || ext[0] == '.')) ext.erase(0, 1);
    OPENFILENAMEA of{};
    of.lStructSize = sizeof of;
    of.hwndOwner = ActiveOwner();
    of.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
    of.lpstrFile = file.data();
    of.nMaxFile = static_cast<DWORD>(file.size());
    of.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    of.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    of.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    of.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (IsSave() ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL ok = FALSE;
    {
        const TOwnedAboveOwner order(of.hwndOwner);
        ok = IsSave() ? GetSaveFileNameA(&of) : GetOpenFileNameA(&of);
    }
    if (!ok) return false;
    FileName = file.data();
    return true;
}

}  // namespace kova
