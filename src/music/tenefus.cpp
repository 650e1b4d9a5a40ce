// The end of the break and the fades: nothing of the music page sounds on once the break is
// over.

#include "muzikcalar.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

// The break is over: a preview ends (its end does not move the queue on), and the music with
// whatever would start another track later: a skip waiting for its clip, the fault of a file
// not yet handled (it sees the stop), a track waiting for its output, and the fades.
void MuzikCalar::tenefusuBitir()
{
    oynatici_.elleCalmayiUnut();
    onizlemeyiBitir();
    oynatici_.yayiniBitir();
}

void MuzikCalar::onizlemeyiBitir()
{
    kutu_.bitir();
}

void MuzikCalar::fadeOutBaslat()
{
    oynatici_.fadeOutBaslat();
}

void MuzikCalar::fadeOutZamanla(const QDateTime& son)
{
    oynatici_.fadeOutZamanla(son);
}

} // namespace dorvale
