#pragma once
// The web pages the installer opens: the tutorial shown when the product
// first starts (the package may name another with "StartUrl=") and the terms
// of use behind the "《用户许可协议》" link.

inline constexpr wchar_t kTutorialPageUrl[] = L"https://quillmark.example.com/guide/start.html";
inline constexpr wchar_t kTermsPageUrl[] = L"https://quillmark.example.com/legal/terms.html";
