#pragma once

namespace dorvale {

class Shell;

// Help contexts of the program's windows.
enum YardimBaglami : int { AnaPencereYardimi = 10001, SihirbazYardimi = 10005, TenefusYardimi = 10006 };

// Opens the help pages (help/index.html in the program folder) in the browser at the
// anchor of the context number. False when the pages are missing or cannot be opened.
bool showHelp(Shell& shell, int context);

} // namespace dorvale
