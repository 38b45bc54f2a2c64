#pragma once
// Builds the clan sub-tab into the social tab: the panel for players without a clan, the members'
// panel with its two lists, the row and popup templates (7 to 10), and the links through which
// the social tab shows them, the chat client reaches the clan chat and the match reset drops the
// kept member list.
class Main;
class Main_Social;

void BuildClanPanels(Main& main, Main_Social& social);
// The row and popup templates (idempotent).
void RegisterClanTemplates();
