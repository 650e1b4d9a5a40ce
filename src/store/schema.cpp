#include "schema.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

// Conventions: every table has ID INTEGER PRIMARY KEY AUTOINCREMENT (a deleted list's id is
// never handed out again); Yes/No columns hold 0/1 and are never NULL; times of day are
// zero-padded "HH:MM" text, so that text comparison orders them.
QStringList semaKomutlari()
{
    return {
        uR"(CREATE TABLE ayarlar (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  hata INTEGER NOT NULL DEFAULT 0,
  aktif INTEGER NOT NULL DEFAULT 0,
  ogrzilsure INTEGER,
  tenefus INTEGER,
  ders INTEGER,
  grszil INTEGER NOT NULL DEFAULT 0,
  grsZilPath TEXT,
  GrsSure INTEGER,
  ckszil INTEGER NOT NULL DEFAULT 0,
  cksZilPath TEXT,
  CksSure INTEGER,
  ogrzil INTEGER NOT NULL DEFAULT 0,
  ogrZilPath TEXT,
  OGRSure INTEGER,
  okuzil INTEGER NOT NULL DEFAULT 0,
  okuZilPath TEXT,
  okuSure INTEGER,
  yayin INTEGER NOT NULL DEFAULT 0,
  yayinlisteId INTEGER,
  mars1 INTEGER NOT NULL DEFAULT 0,
  mars2 INTEGER NOT NULL DEFAULT 0,
  mars3 INTEGER NOT NULL DEFAULT 0,
  mars4 INTEGER NOT NULL DEFAULT 0,
  mars1gun INTEGER,
  mars2gun INTEGER,
  mars3gun INTEGER,
  mars4gun INTEGER,
  mars1saat TEXT,
  mars2saat TEXT,
  mars3saat TEXT,
  mars4saat TEXT,
  sozlumars INTEGER NOT NULL DEFAULT 0,
  sinav INTEGER NOT NULL DEFAULT 0,
  bslsaat TEXT,
  btssaat TEXT,
  dersayarId INTEGER,
  tenefusayarId INTEGER,
  calmaId INTEGER,
  karma INTEGER NOT NULL DEFAULT 0,
  yineleme INTEGER NOT NULL DEFAULT 0,
  otoKayit INTEGER NOT NULL DEFAULT 0,
  anons INTEGER NOT NULL DEFAULT 0,
  SarkiYinele INTEGER NOT NULL DEFAULT 0,
  sesDuzey INTEGER,
  mute INTEGER NOT NULL DEFAULT 0,
  zilSes INTEGER,
  kurumAdi TEXT,
  guncellemeAdresi TEXT,
  webAdresi TEXT,
  iletisimAdresi TEXT
))"_s,
        uR"(CREATE TABLE listeler (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeAdi TEXT,
  aciklama TEXT,
  listeTipi INTEGER,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
        uR"(CREATE TABLE DersCzlg (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  gunkod INTEGER,
  derskod INTEGER,
  saat TEXT,
  ziltip INTEGER,
  acik INTEGER NOT NULL DEFAULT 0,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
        u"CREATE INDEX DersCzlg_liste ON DersCzlg (listeId, gunkod, ziltip)"_s,
        uR"(CREATE TABLE DersBsl (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  pzt TEXT, sal TEXT, car TEXT, per TEXT, cum TEXT, cmt TEXT, paz TEXT
))"_s,
        uR"(CREATE TABLE DersTablo (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  derskodu INTEGER,
  pzt TEXT, sal TEXT, car TEXT, per TEXT, cum TEXT, cmt TEXT, paz TEXT,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
        uR"(CREATE TABLE tenefus (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  tnfsKodu INTEGER,
  pzt INTEGER, sal INTEGER, car INTEGER, per INTEGER, cum INTEGER, cmt INTEGER, paz INTEGER
))"_s,
        uR"(CREATE TABLE muzikler (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  Path TEXT,
  adi TEXT,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
    };
}

} // namespace dorvale
