#pragma once

namespace dorvale {

class Prompts;
class Shell;

// Help contexts of the program's windows.
enum YardimBaglami : int { AnaPencereYardimi = 10001, SihirbazYardimi = 10005, TenefusYardimi = 10006 };

// Opens the help pages (help/index.html in the program folder) in the browser at the
// anchor of the context number. False when the pages are missing or cannot be opened.
bool showHelp(Shell& shell, int context);

// F1: the help pages at the context's anchor. When the pages are missing, or nothing on
// this PC opens them (no browser), a box says so and where they are; that box may come
// after the call returns, once the opener has ended.
void yardimGoster(Shell& shell, Prompts& prompts, int context);

} // namespace dorvale
