// Sole ownership of one reference of a GLib-style object: the reference is dropped with the
// holder. `GObjectRef` holds a GObject; `Owned<T, release>` anything with its own unref call.
#pragma once

#include <glib-object.h>

#include <utility>

namespace orvia::platform {

template <class T, auto Release>
class Owned {
 public:
  Owned() = default;
  // Takes over `object`, a reference the caller owns (may be null).
  explicit Owned(T* object) : object_(object) {}
  Owned(Owned&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Where a C call writes a new reference: the held one is dropped first.
  T** out() {
    reset();
    return &object_;
  }
  void reset(T* object = nullptr) {
    if (object_) Release(object_);
    object_ = object;
  }

 private:
  T* object_ = nullptr;
};

inline void unref_object(gpointer object) { g_object_unref(object); }

template <class T>
using GObjectRef = Owned<T, unref_object>;

// Text that GLib allocated.
inline void free_text(gchar* text) { g_free(text); }
using GText = Owned<gchar, free_text>;

using GErrorHolder = Owned<GError, g_error_free>;
using GVariantRef = Owned<GVariant, g_variant_unref>;
using GVariantIterHolder = Owned<GVariantIter, g_variant_iter_free>;

}  // namespace orvia::platform
