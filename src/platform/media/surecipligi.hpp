#pragma once

class QThread;

namespace dorvale {

// A thread of the process named `ad`, made and started at the first call with that name, that
// runs its event loop to the program's end. At the end each is asked to go and given a moment;
// a thread held by a stalled sound server is left to the process's end. Window thread only.
QThread* surecIpligi(const char* ad);

} // namespace dorvale
