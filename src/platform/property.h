// Class-library style properties: `Bitmap->Width = 5` calls a setter, `int w = Bitmap->Width` a getter.
#pragma once

namespace platform {

// A member that forwards reads to Get and writes to Set of its owner. It holds only the owner
// pointer, so the owner must not be copied or moved (the stand-ins never are). Where a template
// deduces a type (std::max, printf), convert first: int(Bitmap->Width).
template <class Owner, class T, auto Get, auto Set>
class Property {
public:
  explicit Property(Owner* owner) : m_owner(owner) {}
  Property(const Property&) = delete;
  // `a->Width = b->Width` copies the value, never the binding.
  Property& operator=(const Property& other) { return *this = T(other); }
  Property& operator=(const T& value) { (m_owner->*Set)(value); return *this; }
  operator T() const { return (m_owner->*Get)(); }
  T operator()() const { return (m_owner->*Get)(); }
  Property& operator+=(const T& d) { return *this = T((m_owner->*Get)() + d); }
  Property& operator-=(const T& d) { return *this = T((m_owner->*Get)() - d); }

private:
  Owner* m_owner;
};

// A property that can only be read: `TRect r = Canvas->ClipRect;`.
template <class Owner, class T, auto Get>
class ReadOnlyProperty {
public:
  explicit ReadOnlyProperty(Owner* owner) : m_owner(owner) {}
  ReadOnlyProperty(const ReadOnlyProperty&) = delete;
  ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;
  operator T() const { return (m_owner->*Get)(); }
  T operator()() const { return (m_owner->*Get)(); }

private:
  Owner* m_owner;
};

}  // namespace platform
