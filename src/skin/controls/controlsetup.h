// The start-up and close-down of the control skinning units: the skinned
// controls that forms hold made known to form descriptions (the labels, the
// skinned edit and panel, the hint manager), the skinned label made for the
// caption a control shows beside itself, and the default image hint
// template read from our built-in picture "ACHINT". The program starts them
// once after the core's units (skinsetup.h) and finishes them before those;
// tests that need them do the same.
//
// One start counter: the set-up runs on the first start only and is undone
// when the last start is finished; a finish without a start does nothing.
#pragma once

namespace kova::skin {

class TacHintTemplate;

void StartSkinControlUnits();
void FinishSkinControlUnits();
int SkinControlUnitsStartCount();

// The default image hint template; nullptr before the start and after the
// finish.
TacHintTemplate* DefaultHintTemplate();

}  // namespace kova::skin
