#pragma once
// The text label of the battle display: a plain UI label of the engine.
#include "engine/ui/Widgets.h"

class TextLabel : public eng::Label {};
