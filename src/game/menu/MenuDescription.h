#pragma once
// A text account of what the main menu shows (or, before it is up, where the start-up stands):
// the game binary prints it at the end of a run.
#include <string>

std::string DescribeMenu();
