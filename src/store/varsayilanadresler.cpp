#include "varsayilanadresler.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

QString varsayilanGuncellemeAdresi()
{
    return u"https://guncelleme.vantoro.com.tr"_s;
}

QString varsayilanWebAdresi()
{
    return u"https://www.vantoro.com.tr"_s;
}

QString varsayilanIletisimAdresi()
{
    return u"destek@vantoro.com.tr"_s;
}

} // namespace dorvale
