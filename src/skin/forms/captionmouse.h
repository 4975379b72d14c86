// The caption's mouse and the system commands of a skinned form: the
// handlers the form's message handler hands these messages to.
#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/controls.h"

namespace kova::skin {

class TsSkinProvider;

// The provider's non-client hit code for a screen point (the skinned
// frame's tables: title buttons, icon, caption, menu line, sizing
// borders).
int FormHitTest(TsSkinProvider& p, POINT screen);
// The screen top-left the provider's window coordinates start at.
POINT WindowOrigin(TsSkinProvider& p);

// An outline drag of rmBorder is under way.
bool BorderDragging();

void CaptionHitTestMsg(TsSkinProvider& p, TMessage& m);
void NCMouseMove(TsSkinProvider& p, TMessage& m);
void NCButtonDown(TsSkinProvider& p, TMessage& m);
// WM_NCLBUTTONUP, and WM_LBUTTONUP while a title button or an outline
// drag holds the mouse.
void NCButtonUp(TsSkinProvider& p, TMessage& m);
void NCDoubleClick(TsSkinProvider& p, TMessage& m);
void SysCommand(TsSkinProvider& p, TMessage& m);
// WM_MOUSEMOVE: passed on; an outline drag follows the mouse.
void MouseMove(TsSkinProvider& p, TMessage& m);
// The mouse capture went elsewhere: a pressed button and an outline drag
// end without acting.
void CaptureLost(TsSkinProvider& p);
// WM_INITMENUPOPUP of an MDI main form's window menu while popups are
// skinned: the system's child entries give way to skinned items, one per
// visible child (the active one checked), which activate their child.
// True when the popup was the window menu's (the message is then done).
bool InitMDIWindowMenu(TsSkinProvider& p, TMessage& m);
// The tag bit of the window menu's child items (the child's index below).
inline constexpr std::intptr_t kMDIChildItemTag = 0x200;

}  // namespace kova::skin
