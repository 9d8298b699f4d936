#pragma once
// A seam: one process-wide implementation of an outside service (message box, file dialog,
// settings store, shell) that tests replace with a scripted one. install() returns the
// previous implementation; ScopedSeam puts it back when it goes out of scope.

#include <memory>
#include <utility>

namespace zt::controls {

template <class Service>
class Seam {
public:
    using Ptr = std::shared_ptr<Service>;
    // The installed implementation; the real one until something else is installed.
    static Service& current()
    {
        Ptr& p = slot();
        if (!p)
            p = Service::makeReal();
        return *p;
    }
    static Ptr install(Ptr service)
    {
        Ptr previous = std::move(slot());
        slot() = std::move(service);
        return previous;
    }

private:
    static Ptr& slot()
    {
        static Ptr instance;
        return instance;
    }
};

// Installs an implementation (a scripted one, in tests) for the lifetime of the guard.
// Impl names its service as Impl::ServiceType (every service base class declares it).
template <class Impl>
class ScopedSeam {
public:
    using Service = typename Impl::ServiceType;
    template <class... Args>
    explicit ScopedSeam(Args&&... args)
        : impl_(std::make_shared<Impl>(std::forward<Args>(args)...)),
          previous_(Seam<Service>::install(impl_)) {}
    ~ScopedSeam() { Seam<Service>::install(std::move(previous_)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
    Impl& operator*() const { return *impl_; }
    Impl* operator->() const { return impl_.get(); }

private:
    std::shared_ptr<Impl> impl_;
    std::shared_ptr<Service> previous_;
};

} // namespace zt::controls
