#pragma once
// UTF-8 in the program, UTF-16 at the API.
#include <string>

std::wstring Widen(const std::string& Text);
std::string Narrow(const std::wstring& Text);
std::string Narrow(const wchar_t* Text, int Length);
