// The page the text display shows from start-up until the first entry is opened: the
// program's name, the user's guide (string resources 40017 to 40019) and a closing notice
// with the current year.
#pragma once

#include <platform.h>

#include <string>

class CDispText;

// Appends the start-up page to `document`, reading the guide from `instance`'s strings.
void AddStartupDocument(CDispText& document, HINSTANCE instance);

// The closing notice for `year`: "© <year> Quelvar 的开发者".
std::u16string ClosingNotice(int year);
// The current year by the local clock.
int CurrentYear();
