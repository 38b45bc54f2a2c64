#pragma once
// The character content of the build: the object templates "GameCharacter" (players) and
// "GameCharacter_AI" (bots), the spinner models "Spinner3D/Skin_<n>" and the aura models
// "AuraParts/Aura_<n>". Registered once per process; registering again changes nothing.
#include <vector>

void RegisterCharacterTemplates();

// The skin numbers that have a spinner model, and the aura model names.
const std::vector<int>& SpinnerSkins();
const std::vector<const char*>& AuraModels();
