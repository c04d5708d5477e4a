// AnsiString: the program's byte string in code page 1251, with the class library's 1-based API.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class AnsiString {
public:
  AnsiString() = default;
  // Bytes taken as they are (code page 1251). Cyrillic source literals go through "..."_a.
  AnsiString(const char* bytes) : m_s(bytes ? bytes : "") {}
  AnsiString(std::string bytes) : m_s(std::move(bytes)) {}
  AnsiString(std::string_view bytes) : m_s(bytes) {}
  AnsiString(const char* bytes, int len) : m_s(bytes, std::size_t(len < 0 ? 0 : len)) {}
  explicit AnsiString(char c) : m_s(1, c) {}
  // Decimal text of a number, as the class library's numeric constructors give it.
  AnsiString(int v) : m_s(std::to_string(v)) {}
  AnsiString(unsigned v) : m_s(std::to_string(v)) {}
  AnsiString(long v) : m_s(std::to_string(v)) {}
  AnsiString(long long v) : m_s(std::to_string(v)) {}
  AnsiString(double v);
  AnsiString(long double v) : AnsiString(double(v)) {}

  static AnsiString FromUtf8(std::string_view utf8);
  std::string ToUtf8() const;

  int Length() const { return int(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  const char* c_str() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  std::string& str() { return m_s; }
  void SetLength(int n) { m_s.resize(std::size_t(n < 0 ? 0 : n)); }

  // 1-based character access, as in the class library.
  char& operator[](int i) { return m_s[std::size_t(i - 1)]; }
  char operator[](int i) const { return m_s[std::size_t(i - 1)]; }

  // Substring from 1-based index, count characters; out-of-range parts are cut off.
  AnsiString SubString(int index, int count) const;
  // 1-based position of the first occurrence, 0 when absent.
  int Pos(const AnsiString& sub) const;
  AnsiString& Delete(int index, int count);
  AnsiString& Insert(const AnsiString& s, int index);

  AnsiString UpperCase() const;   // Latin and Cyrillic letters of code page 1251
  AnsiString LowerCase() const;
  AnsiString Trim() const;
  AnsiString TrimLeft() const;
  AnsiString TrimRight() const;

  // Numeric conversion: ToInt throws EConvertError on text that is not an integer.
  int ToInt() const;
  int ToIntDef(int def) const;
  double ToDouble() const;        // "." or "," as separator; throws EConvertError

  AnsiString& operator+=(const AnsiString& o) { m_s += o.m_s; return *this; }
  AnsiString& operator+=(const char* o) { m_s += o; return *this; }
  AnsiString& operator+=(char c) { m_s += c; return *this; }
  friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.m_s + b.m_s); }
  friend AnsiString operator+(const AnsiString& a, const char* b) { return AnsiString(a.m_s + b); }
  friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString(a + b.m_s); }
  friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const AnsiString& a, const char* b) { return a.m_s == b; }
  friend auto operator<=>(const AnsiString& a, const AnsiString& b) { return a.m_s <=> b.m_s; }

private:
  std::string m_s;
};

// "Отменено"_a: a UTF-8 source literal converted to code page 1251.
AnsiString operator""_a(const char* utf8, std::size_t len);

// The class library's conversion helpers.
AnsiString IntToStr(long long v);
int StrToInt(const AnsiString& s);             // throws EConvertError
int StrToIntDef(const AnsiString& s, int def);
// Numbers written to files and shown by the program use "." whatever the locale.
AnsiString FloatToStr(long double v);
long double StrToFloat(const AnsiString& s);    // "." (or ",") separator; throws EConvertError
AnsiString IntToHex(long long v, int digits);
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
AnsiString Trim(const AnsiString& s);

// Exceptions of the class library that the program catches by type.
class Exception {
public:
  explicit Exception(AnsiString msg) : Message(std::move(msg)) {}
  // reason: the system's words for the cause, kept apart so a window can put them after its
  // own text.
  Exception(AnsiString msg, std::string reason) : Message(std::move(msg)), Reason(std::move(reason)) {}
  virtual ~Exception() = default;
  AnsiString Message;
  std::string Reason;   // UTF-8 ("No space left on device"); empty when not known
};
class EConvertError : public Exception { public: using Exception::Exception; };
class EDivByZero : public Exception { public: using Exception::Exception; };
class EInOutError : public Exception { public: using Exception::Exception; };
class EOutOfMemory : public Exception { public: using Exception::Exception; };
class EFOpenError : public Exception { public: using Exception::Exception; };
class EFCreateError : public Exception { public: using Exception::Exception; };
class EInvalidGraphic : public Exception { public: using Exception::Exception; };
class EInvalidGraphicOperation : public Exception { public: using Exception::Exception; };
