#include "look/looksurvey.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "framework/controls.h"
#include "framework/extctrls.h"
#include "framework/grids.h"
#include "framework/handles.h"
#include "framework/menus.h"
#include "framework/stdctrls.h"

namespace kova::look {

namespace {

std::string ClassOf(HWND w) {
    char name[128] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

bool ClassIs(HWND w, const char* name) { return _stricmp(ClassOf(w).c_str(), name) == 0; }

std::string TextOf(HWND w) {
    const int n = GetWindowTextLengthA(w);
    std::string s(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    GetWindowTextA(w, s.data(), n + 1);
    s.resize(std::strlen(s.c_str()));
    return s;
}

// Without the mnemonic ampersands, as drawn.
std::string Drawn(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

RECT ScreenRect(HWND w, RECT client) {
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

RECT ClientOnScreen(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return ScreenRect(w, r);
}

RECT Cut(const RECT& a, const RECT& b) {
    RECT r{};
    if (!IntersectRect(&r, &a, &b)) return RECT{};
    return r;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The part of a window the user can see: its rectangle cut by the client
// areas of all its parents.
RECT VisiblePart(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    for (HWND p = GetParent(w); p && (GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD); w = p, p = GetParent(p)) {
        r = Cut(r, ClientOnScreen(p));
        if (!(GetWindowLongPtrA(p, GWL_STYLE) & WS_CHILD)) break;
    }
    return r;
}

HFONT FontOf(HWND w) {
    HFONT f = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
    return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Measures text in the font: the box DrawText gives it (width 0 for one line).
SIZE Measure(const std::string& text, HFONT font, UINT flags = DT_SINGLELINE | DT_NOPREFIX, int width = 0) {
    TMemoryDC dc(nullptr);
    TSelection sel(dc.Get(), font);
    RECT r{0, 0, width, 0};
    DrawTextA(dc.Get(), text.c_str(), -1, &r, flags | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// A box of `size` placed in `in` by the DrawText alignment flags.
RECT Place(const RECT& in, SIZE size, UINT flags) {
    RECT r{in.left, in.top, in.left + size.cx, in.top + size.cy};
    if (flags & DT_CENTER) OffsetRect(&r, ((in.right - in.left) - size.cx) / 2, 0);
    else if (flags & DT_RIGHT) OffsetRect(&r, (in.right - in.left) - size.cx, 0);
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER) OffsetRect(&r, 0, ((in.bottom - in.top) - size.cy) / 2);
        else if (flags & DT_BOTTOM) OffsetRect(&r, 0, (in.bottom - in.top) - size.cy);
    }
    return r;
}

class TSurveyor {
public:
    TSurveyor(TSurvey& s, std::function<bool(HWND)> skinned) : s_(s), skinned_(std::move(skinned)) {}

    // A text of `where`: placed in `needs` (screen), its ink looked for in
    // `needs` grown by `slack` and cut by `visible`.
    void Add(const std::string& where, const std::string& text, HFONT font, RECT needs, RECT has, RECT visible,
             bool disabled, int slack = 1) {
        if (Blank(text)) return;
        TSurveyText t;
        t.Where = where;
        t.Text = text;
        SIZE extent{};
        t.Solid = SolidPixels(text, font, &extent, &t.Coverage);
        // Only what shows of a text longer than its box is read.
        if (extent.cx > 0 && needs.right - needs.left < extent.cx)
            t.Solid = t.Solid * (needs.right - needs.left) / extent.cx;
        t.Needs = needs;
        t.Has = has;
        InflateRect(&needs, slack, slack);
        t.Area = Cut(needs, visible);
        t.Disabled = disabled;
        if (IsEmpty(t.Area)) return;  // scrolled out of sight
        s_.Texts.push_back(t);
    }

    void Window(HWND w) {
        if (!IsWindowVisible(w)) return;
        const RECT visible = VisiblePart(w);
        if (IsEmpty(visible)) return;
        TWinControl* c = TWinControl::FindControl(w);
        const std::string where = ClassOf(w) + (c && !c->Name().empty() ? " " + c->Name() : "");
        const bool disabled = !IsWindowEnabled(w);
        const LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
        const RECT client = ClientOnScreen(w);

        if (auto* grid = dynamic_cast<TStringGrid*>(c)) {
            Grid(grid, where, visible, disabled);
        } else if (c && (dynamic_cast<TPanel*>(c))) {
            // A panel in a colour the program chose shows that colour (a
            // state: running green, stopped red), not the skin's.
            if (c->Color() != clBtnFace) {
                RECT r{};
                GetWindowRect(w, &r);
                s_.Own.push_back(TSurveyArea{r, "the program's own colour"});
            }
            const std::string caption = c->Caption();
            Add(where, caption, FontOf(w), Place(client, Measure(caption, FontOf(w)), DT_CENTER | DT_VCENTER | DT_SINGLELINE),
                client, visible, disabled);
        } else if (ClassIs(w, "Button") || dynamic_cast<TButtonControl*>(c) || dynamic_cast<TGroupBox*>(c)) {
            Button(w, where, style, client, visible, disabled);
        } else if (ClassIs(w, "Static") || dynamic_cast<TStaticText*>(c)) {
            Static(w, where, style, client, visible, disabled);
        } else if (ClassIs(w, "Edit") || dynamic_cast<TCustomEdit*>(c)) {
            Edit(w, where, style, visible, disabled);
        } else if (ClassIs(w, "ComboBox") || dynamic_cast<TComboBox*>(c)) {
            Combo(w, where, style, visible, disabled);
        } else if (ClassIs(w, "ListBox") || ClassIs(w, "ComboLBox") || dynamic_cast<TCustomListBox*>(c)) {
            List(w, where, visible, disabled, dynamic_cast<TCheckListBox*>(c) != nullptr);
        } else if (ClassIs(w, WC_LISTVIEWA) || ClassOf(w) == "TListView") {
            ListView(w, where, visible, disabled);
        } else if (ClassIs(w, WC_HEADERA)) {
            Header(w, where, visible, disabled);
        } else if (ClassIs(w, WC_TREEVIEWA) || ClassOf(w) == "TTreeView") {
            Tree(w, where, visible, disabled);
        } else if (ClassIs(w, WC_TABCONTROLA) || ClassOf(w) == "TPageControl" || ClassOf(w) == "TTabControl") {
            Tabs(w, where, visible, disabled);
        }
        if (c) GraphicChildren(c, visible);
    }

    void Menu(HWND w) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(w, MN_GETHMENU, 0, 0));
        if (!menu) return;
        const RECT visible = VisiblePart(w);
        NONCLIENTMETRICSA m{};
        m.cbSize = sizeof m;
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
        TGdiObject<HFONT> font(CreateFontIndirectA(&m.lfMenuFont));
        const int n = GetMenuItemCount(menu);
        for (int i = 0; i < n; ++i) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
            GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
            if (info.fType & MFT_SEPARATOR) continue;
            std::string label = MenuItemText(menu, i), shortcut;
            if (const auto tab = label.find('\t'); tab != std::string::npos) {
                shortcut = label.substr(tab + 1);
                label.resize(tab);
            }
            RECT item{};
            if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item)) continue;
            // The text lies right of the column of marks and pictures and
            // left of the submenu arrow.
            const int height = item.bottom - item.top;
            RECT room{item.left + height, item.top, item.right - (info.hSubMenu ? height : 4), item.bottom};
            const SIZE size = Measure(label, font.Get());
            RECT needs = Place(room, size, DT_VCENTER | DT_SINGLELINE);
            const bool grey = (info.fState & MFS_GRAYED) != 0;
            Add("menu item", label, font.Get(), needs, room, Cut(room, visible), grey, 2);
            if (!shortcut.empty()) {
                const SIZE ss = Measure(shortcut, font.Get());
                Add("menu shortcut", shortcut, font.Get(), Place(room, ss, DT_RIGHT | DT_VCENTER | DT_SINGLELINE), RECT{},
                    Cut(room, visible), grey, 2);
            }
        }
    }

private:
    void Button(HWND w, const std::string& where, LONG_PTR style, RECT client, RECT visible, bool disabled) {
        const std::string text = Drawn(TextOf(w));
        HFONT font = FontOf(w);
        const SIZE size = Measure(text, font);
        const LONG_PTR type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) {
            // The caption on the top edge, a little in from the left.
            RECT room{client.left + 6, client.top, client.right - 6, client.top + size.cy};
            RECT needs{client.left + 8, client.top, client.left + 8 + size.cx, client.top + size.cy};
            Add(where, text, font, needs, room, Cut(visible, Inflate(needs, 4)), disabled);
        } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                   type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) {
            // Right of the glyph (left of it with the text on the left).
            const int glyph = 18;
            RECT room = client;
            if (style & BS_LEFTTEXT) room.right -= glyph;
            else room.left += glyph;
            RECT needs = Place(room, size, ((style & BS_LEFTTEXT) ? DT_RIGHT : 0) | DT_VCENTER | DT_SINGLELINE);
            Add(where, text, font, needs, room, Cut(visible, room), disabled);
        } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW) {
            RECT room = client;
            InflateRect(&room, -3, -3);
            // A skinned push button breaks its caption into lines at its
            // width (when the style does not ask for lines of its own).
            if ((style & BS_MULTILINE) || (skinned_ && skinned_(w))) {
                // Broken into lines at the button's width.
                const UINT flags = DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;
                const SIZE lines = Measure(text, font, flags, room.right - room.left);
                RECT needs = Place(room, lines, flags);
                OffsetRect(&needs, 0, ((room.bottom - room.top) - lines.cy) / 2);
                Add(where, text, font, needs, room, Cut(visible, room), disabled);
                return;
            }
            RECT needs = Place(client, size, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            Add(where, text, font, needs, room, Cut(visible, room), disabled);
        }
    }

    void Static(HWND w, const std::string& where, LONG_PTR style, RECT client, RECT visible, bool disabled) {
        const LONG_PTR type = style & SS_TYPEMASK;
        if (type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE) {
            // A picture shows its own colours; an empty one shows nothing
            // of its own (and its area is judged like any other).
            RECT r{};
            GetWindowRect(w, &r);
            if (SendMessageA(w, STM_GETIMAGE, type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, 0) ||
                SendMessageA(w, STM_GETICON, 0, 0))
                s_.Own.push_back(TSurveyArea{r, "a picture"});
            return;
        }
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
            return;
        const std::string text = (style & SS_NOPREFIX) ? TextOf(w) : Drawn(TextOf(w));
        HFONT font = FontOf(w);
        const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        UINT flags = DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
        if (type == SS_CENTER) flags |= DT_CENTER;
        if (type == SS_RIGHT) flags |= DT_RIGHT;
        const SIZE size = Measure(text, font, flags, wraps ? client.right - client.left : 0);
        RECT needs = Place(client, size, flags);
        Add(where, text, font, needs, client, Cut(visible, client), disabled);
    }

    void Edit(HWND w, const std::string& where, LONG_PTR style, RECT visible, bool disabled) {
        if (style & ES_PASSWORD) return;
        HFONT font = FontOf(w);
        RECT format{};
        SendMessageA(w, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        format = ScreenRect(w, format);
        const RECT seen = Cut(visible, format);
        if (!(style & ES_MULTILINE)) {
            const std::string text = TextOf(w);
            const LRESULT first = SendMessageA(w, EM_POSFROMCHAR, 0, 0);
            POINT at{static_cast<short>(LOWORD(first)), static_cast<short>(HIWORD(first))};
            ClientToScreen(w, &at);
            const SIZE size = Measure(text, font);
            RECT needs{at.x, at.y, at.x + size.cx, at.y + size.cy};
            Add(where, text, font, needs, format, seen, disabled);
            return;
        }
        const int firstLine = static_cast<int>(SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0));
        const int lines = static_cast<int>(SendMessageA(w, EM_GETLINECOUNT, 0, 0));
        for (int i = firstLine; i < lines && i < firstLine + 12; ++i) {
            char buf[512] = {};
            *reinterpret_cast<WORD*>(buf) = sizeof buf - 1;
            const LRESULT n = SendMessageA(w, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            const std::string text(buf, static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
            const LRESULT index = SendMessageA(w, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
            const LRESULT pos = SendMessageA(w, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
            if (pos == -1) break;
            POINT at{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
            ClientToScreen(w, &at);
            if (at.y >= format.bottom) break;
            const SIZE size = Measure(text, font);
            // A line longer than the memo runs on out of sight: only what
            // shows is read.
            RECT needs = Cut(RECT{at.x, at.y, at.x + size.cx, at.y + size.cy}, format);
            if (IsEmpty(needs)) continue;
            Add(where + " line " + std::to_string(i + 1), text, font, needs, RECT{}, seen, disabled);
        }
    }

    void Combo(HWND w, const std::string& where, LONG_PTR style, RECT visible, bool disabled) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!GetComboBoxInfo(w, &info)) return;
        if ((style & 3) != CBS_DROPDOWNLIST) return;  // the text is in the combo's own edit
        const std::string text = TextOf(w);
        HFONT font = FontOf(w);
        RECT item = ScreenRect(w, info.rcItem);
        const SIZE size = Measure(text, font);
        // A file dialog's folder combo draws each folder's icon, a square of
        // the item's height, before its name.
        const bool icon = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && ClassIs(GetParent(w), "#32770");
        const int textLeft = item.left + 2 + (icon ? item.bottom - item.top + 2 : 0);
        RECT needs = Place(RECT{textLeft, item.top, item.right, item.bottom}, size, DT_VCENTER | DT_SINGLELINE);
        Add(where, text, font, needs, item, Cut(visible, item), disabled);
    }

    void List(HWND w, const std::string& where, RECT visible, bool disabled, bool checks) {
        HFONT font = FontOf(w);
        const RECT client = Cut(visible, ClientOnScreen(w));
        const int count = static_cast<int>(SendMessageA(w, LB_GETCOUNT, 0, 0));
        for (int i = static_cast<int>(SendMessageA(w, LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
            RECT item{};
            if (SendMessageA(w, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
                break;
            item = ScreenRect(w, item);
            if (item.top >= client.bottom) break;
            const LRESULT len = SendMessageA(w, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            if (len <= 0 || len > 1000) continue;
            std::string text(static_cast<std::size_t>(len) + 1, '\0');
            SendMessageA(w, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(len));
            RECT room{item.left + (checks ? item.bottom - item.top + 2 : 1), item.top, item.right, item.bottom};
            const SIZE size = Measure(text, font);
            RECT needs = Place(RECT{room.left + 1, room.top, room.right, room.bottom}, size, DT_VCENTER | DT_SINGLELINE);
            Add(where + " item " + std::to_string(i), text, font, needs, RECT{}, Cut(client, room), disabled);
        }
    }

    void ListView(HWND w, const std::string& where, RECT visible, bool disabled) {
        HFONT font = FontOf(w);
        const RECT client = Cut(visible, ClientOnScreen(w));
        const int count = static_cast<int>(SendMessageA(w, LVM_GETITEMCOUNT, 0, 0));
        HWND header = reinterpret_cast<HWND>(SendMessageA(w, LVM_GETHEADER, 0, 0));
        const int columns = header ? std::max(1, static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0))) : 1;
        for (int i = static_cast<int>(SendMessageA(w, LVM_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
            for (int col = 0; col < columns; ++col) {
                RECT r{};
                r.top = col;
                r.left = LVIR_LABEL;
                if (!SendMessageA(w, LVM_GETSUBITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
                r = ScreenRect(w, r);
                if (r.top >= client.bottom) return;
                char buf[260] = {};
                LVITEMA item{};
                item.iSubItem = col;
                item.pszText = buf;
                item.cchTextMax = sizeof buf;
                SendMessageA(w, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                const SIZE size = Measure(buf, font);
                RECT needs = Place(RECT{r.left + 2, r.top, r.right, r.bottom}, size, DT_VCENTER | DT_SINGLELINE);
                Add(where + " item " + std::to_string(i), buf, font, needs, RECT{}, Cut(client, r), disabled, 3);
            }
        }
    }

    void Header(HWND w, const std::string& where, RECT visible, bool disabled) {
        HFONT font = FontOf(w);
        const int count = static_cast<int>(SendMessageA(w, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT r{};
            if (!SendMessageA(w, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
            r = ScreenRect(w, r);
            char buf[260] = {};
            HDITEMA item{};
            item.mask = HDI_TEXT;
            item.pszText = buf;
            item.cchTextMax = sizeof buf;
            SendMessageA(w, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            const SIZE size = Measure(buf, font);
            RECT room{r.left + 4, r.top, r.right - 4, r.bottom};
            RECT needs = Place(room, size, DT_VCENTER | DT_SINGLELINE);
            Add(where + " column " + std::to_string(i), buf, font, needs, room, Cut(visible, room), disabled, 2);
        }
    }

    void Tree(HWND w, const std::string& where, RECT visible, bool disabled) {
        HFONT font = FontOf(w);
        const RECT client = Cut(visible, ClientOnScreen(w));
        HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(w, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
        for (int n = 0; item && n < 200; ++n) {
            RECT r{};
            // The item goes in where the rectangle comes back.
            static_assert(sizeof(RECT) >= sizeof(HTREEITEM));
            std::memcpy(&r, &item, sizeof item);
            if (SendMessageA(w, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) {
                r = ScreenRect(w, r);
                if (r.top >= client.bottom) break;
                char buf[260] = {};
                TVITEMA tv{};
                tv.mask = TVIF_TEXT;
                tv.hItem = item;
                tv.pszText = buf;
                tv.cchTextMax = sizeof buf;
                SendMessageA(w, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
                const SIZE size = Measure(buf, font);
                RECT needs = Place(r, size, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                Add(where + " item", buf, font, needs, RECT{}, Cut(client, r), disabled, 2);
            }
            item = reinterpret_cast<HTREEITEM>(
                SendMessageA(w, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
        }
    }

    void Tabs(HWND w, const std::string& where, RECT visible, bool disabled) {
        HFONT font = FontOf(w);
        const int count = static_cast<int>(SendMessageA(w, TCM_GETITEMCOUNT, 0, 0));
        const int selected = static_cast<int>(SendMessageA(w, TCM_GETCURSEL, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT r{};
            if (!SendMessageA(w, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
            r = ScreenRect(w, r);
            if (i == selected) InflateRect(&r, 2, 2);
            char buf[260] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = buf;
            item.cchTextMax = sizeof buf;
            SendMessageA(w, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            const std::string text = Drawn(buf);
            const SIZE size = Measure(text, font);
            RECT room{r.left + 3, r.top + 1, r.right - 3, r.bottom - 1};
            RECT needs = Place(room, size, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            Add(where + " tab " + std::to_string(i), text, font, needs, room, Cut(visible, room), disabled, 2);
        }
    }

    void Grid(TStringGrid* grid, const std::string& where, RECT visible, bool disabled) {
        HWND w = grid->Handle();
        HFONT font = grid->Font()->Handle();
        const RECT client = Cut(visible, ClientOnScreen(w));
        for (int row = 0; row < grid->RowCount(); ++row) {
            if (row >= grid->FixedRows() && row < grid->TopRow()) continue;
            for (int col = 0; col < grid->ColCount(); ++col) {
                RECT cell = ScreenRect(w, grid->CellRect(col, row));
                if (IsEmpty(cell) || cell.top >= client.bottom) continue;
                const std::string text = grid->Cells(col, row);
                const SIZE size = Measure(text, font);
                RECT room{cell.left + 2, cell.top, cell.right, cell.bottom};
                RECT needs = Place(room, size, DT_VCENTER | DT_SINGLELINE);
                Add(where + " cell " + std::to_string(col) + "," + std::to_string(row), text, font, needs, room,
                    Cut(client, cell), disabled, 1);
            }
        }
    }

    // The framework's windowless controls on a window: labels (and the
    // see-through ones among them) and speed buttons.
    void GraphicChildren(TWinControl* parent, RECT visible) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* g = parent->Controls(i);
            if (g->IsWindowed() || !g->Visible()) continue;
            POINT tl = parent->ClientToScreen(POINT{g->Left(), g->Top()});
            RECT bounds{tl.x, tl.y, tl.x + g->Width(), tl.y + g->Height()};
            const RECT seen = Cut(visible, bounds);
            if (IsEmpty(seen)) continue;
            const std::string where = g->ClassName() + (g->Name().empty() ? "" : " " + g->Name());
            HFONT font = g->Font()->Handle();
            if (auto* label = dynamic_cast<TLabel*>(g)) {
                UINT flags = DT_NOPREFIX | (label->WordWrap() ? DT_WORDBREAK : DT_SINGLELINE);
                if (label->Alignment() == taCenter) flags |= DT_CENTER;
                if (label->Alignment() == taRightJustify) flags |= DT_RIGHT;
                if (!label->WordWrap() && label->Layout() == tlCenter) flags |= DT_VCENTER;
                if (!label->WordWrap() && label->Layout() == tlBottom) flags |= DT_BOTTOM;
                const std::string text = label->Caption();
                const SIZE size = Measure(text, font, flags, label->WordWrap() ? g->Width() : 0);
                RECT needs = Place(bounds, size, flags);
                // Painted on its parent: what its parent cannot show of it is cut.
                const RECT has = Cut(bounds, ClientOnScreen(parent->Handle()));
                Add(where, text, font, needs, has, seen, !g->EffectiveEnabled());
                if (label->Transparent()) s_.SeeThrough.push_back(TSurveyArea{seen, where});
                // A window of its parent lying on its text hides it.
                for (int k = 0; k < parent->ControlCount(); ++k) {
                    auto* sibling = dynamic_cast<TWinControl*>(parent->Controls(k));
                    if (!sibling || !sibling->HandleAllocated() || !IsWindowVisible(sibling->Handle())) continue;
                    RECT r{}, both{};
                    GetWindowRect(sibling->Handle(), &r);
                    RECT inner = needs;
                    InflateRect(&inner, -1, -1);
                    if (!Blank(text) && IntersectRect(&both, &inner, &r))
                        s_.Placement.push_back(sibling->ClassName() + " " + sibling->Name() + " lies on " + where +
                                               " \"" + text + "\"");
                }
            } else if (dynamic_cast<TSpeedButton*>(g)) {
                const std::string text = g->Caption();
                RECT room = bounds;
                InflateRect(&room, -2, -2);
                RECT needs = Place(bounds, Measure(text, font), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                Add(where, text, font, needs, room, Cut(seen, room), !g->EffectiveEnabled());
            }
        }
    }

    static RECT Inflate(RECT r, int d) {
        InflateRect(&r, d, d);
        return r;
    }

    TSurvey& s_;
    std::function<bool(HWND)> skinned_;
};

BOOL CALLBACK SurveyChild(HWND w, LPARAM p) {
    reinterpret_cast<TSurveyor*>(p)->Window(w);
    return TRUE;
}

// Text windows that lie on each other, and children that stick out of a
// parent that does not scroll them.
void CheckPlacement(HWND top, TSurvey& s) {
    struct Item {
        HWND W;
        RECT R;
    };
    std::vector<Item> items;
    struct Collect {
        static BOOL CALLBACK Visible(HWND w, LPARAM p) {
            if (IsWindowVisible(w)) {
                Item i{w, {}};
                GetWindowRect(w, &i.R);
                reinterpret_cast<std::vector<Item>*>(p)->push_back(i);
            }
            return TRUE;
        }
    };
    EnumChildWindows(top, Collect::Visible, reinterpret_cast<LPARAM>(&items));
    for (const Item& i : items) {
        HWND parent = GetParent(i.W);
        if (!parent) continue;
        TWinControl* pc = TWinControl::FindControl(parent);
        const bool scrolls = pc && pc->ClassName() == "TScrollBox";
        if (scrolls || ClassIs(parent, "ComboBox") || ClassOf(parent) == "TComboBox") continue;
        const RECT client = ClientOnScreen(parent);
        RECT inside{};
        IntersectRect(&inside, &i.R, &client);
        // Only what carries a text of its own is cut where it sticks out;
        // a window wholly outside its parent (a dialog's button for a key
        // alone) is not seen at all.
        if (!EqualRect(&inside, &i.R) && !IsEmpty(i.R) && !IsEmpty(inside) && GetWindowTextLengthA(i.W) > 0) {
            TWinControl* c = TWinControl::FindControl(i.W);
            s.Placement.push_back(ClassOf(i.W) + (c ? " " + c->Name() : "") + " \"" + TextOf(i.W) +
                                  "\" sticks out of its parent " + ClassOf(parent) + (pc ? " " + pc->Name() : ""));
        }
    }
}

}  // namespace

std::string MenuItemText(HMENU menu, int index) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
    if (text[0]) return Drawn(text);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(index), TRUE, &info)) return "";
    const TMenuItem* item = TMenuItem::FindByCommand(info.wID);
    return item ? Drawn(item->Caption()) : std::string();
}

int SolidPixels(const std::string& text, HFONT font, SIZE* extent, double* coverage) {
    const SIZE size = Measure(text, font);
    if (extent) *extent = size;
    if (size.cx <= 0 || size.cy <= 0) return 0;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    TGdiObject<HBITMAP> bmp(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    TMemoryDC dc(nullptr);
    TSelection selBmp(dc.Get(), bmp.Get());
    TSelection selFont(dc.Get(), font);
    RECT r{0, 0, size.cx, size.cy};
    FillRect(dc.Get(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc.Get(), TRANSPARENT);
    SetTextColor(dc.Get(), RGB(0, 0, 0));
    DrawTextA(dc.Get(), text.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    int n = 0;
    const auto* px = static_cast<const std::uint32_t*>(bits);
    std::vector<int> covered;
    for (int i = 0; i < size.cx * size.cy; ++i) {
        const int green = (px[i] >> 8) & 0xFF;
        n += green < 128;
        covered.push_back(255 - green);
    }
    if (coverage) {
        const std::size_t k = std::min<std::size_t>(covered.size(), static_cast<std::size_t>(std::max(1, n / 3)));
        std::nth_element(covered.begin(), covered.begin() + static_cast<std::ptrdiff_t>(k - 1), covered.end(),
                         std::greater<int>());
        *coverage = std::max(covered[k - 1], 1) / 255.0;
    }
    return n;
}

TSurvey Survey(HWND top, const TSurveyOptions& options) {
    TSurvey s;
    TSurveyor surveyor(s, options.Skinned);
    if (ClassOf(top) == "#32768") {
        surveyor.Menu(top);
        return s;
    }
    if (options.CaptionHeight > 0) {
        RECT r{};
        GetWindowRect(top, &r);
        const std::string text = TextOf(top);
        NONCLIENTMETRICSA m{};
        m.cbSize = sizeof m;
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
        TGdiObject<HFONT> font(CreateFontIndirectA(&m.lfCaptionFont));
        RECT box = options.CaptionText;
        if (IsEmpty(box)) box = RECT{r.left + 24, r.top, r.right - 80, r.top + options.CaptionHeight};
        surveyor.Add("caption", text, font.Get(), box, RECT{}, box, false, 0);
    }
    surveyor.Window(top);
    EnumChildWindows(top, SurveyChild, reinterpret_cast<LPARAM>(&surveyor));
    CheckPlacement(top, s);
    return s;
}

}  // namespace kova::look
