#pragma once

// The binary interface of libNixora.so, shared by the library and the programs that host
// its clock. Four functions with C linkage, in the manner of a self-registering component
// library:
//   DllRegisterServer    records the library's path and class under the per-user key
//                        Vantoro\Dorvale\Nixora (values Path, ProgID, CLSID);
//   DllUnregisterServer  removes that record;
//   DllGetClassObject    hands out the class factory of a class named by its programmatic
//                        name ("Nixora.UserControl1") or its class identity;
//   DllCanUnloadNow      reports whether no clock and no lock of the library is alive.
// Results are status codes: 0 success, 1 "no" (S_FALSE), negative values errors.

#include <cstdint>

class QWidget;

extern "C" {

using NixoraSonuc = std::int32_t;

inline constexpr NixoraSonuc kNixoraTamam = 0; // S_OK
inline constexpr NixoraSonuc kNixoraHayir = 1; // S_FALSE
inline constexpr NixoraSonuc kNixoraGecersizIsaretci = static_cast<NixoraSonuc>(0x80004003u); // E_POINTER
inline constexpr NixoraSonuc kNixoraSinifYok = static_cast<NixoraSonuc>(0x80040111u); // class not available
inline constexpr NixoraSonuc kNixoraKayitHatasi = static_cast<NixoraSonuc>(0x80040201u); // registration failed

// The class factory. `CreateInstance` makes a clock as a child of `parent` (owned by it);
// `LockServer` with a non-zero value keeps the library in use, with 0 releases one lock.
struct NixoraSinifFabrikasi {
    std::uint32_t boyut; // sizeof(NixoraSinifFabrikasi) of the library that made it
    QWidget* (*CreateInstance)(QWidget* parent);
    NixoraSonuc (*LockServer)(int kilitle);
};

using DllRegisterServerFn = NixoraSonuc (*)();
using DllUnregisterServerFn = NixoraSonuc (*)();
using DllGetClassObjectFn = NixoraSonuc (*)(const char* sinif, const NixoraSinifFabrikasi** fabrika);
using DllCanUnloadNowFn = NixoraSonuc (*)();

} // extern "C"

// Names of the one class and of the library's record in the per-user registry.
inline constexpr char kNixoraProgId[] = "Nixora.UserControl1";
inline constexpr char kNixoraClsid[] = "{09C124B9-DFE5-49CF-86AF-991CFD6C1E49}";
inline constexpr char16_t kNixoraKayitAnahtari[] = u"Vantoro\\Dorvale\\Nixora";
