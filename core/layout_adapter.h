#pragma once
// A report-engine layout as a layout printed by name, and its registration in one line:
//
//     zt::core::registerReportLayout<ErsalLayout>(QStringLiteral("arErsal"));
//
// The loader returns the thread's shared instance of the layout class (engine::Report::shared,
// which creates and loads it on first use, and returns an instance still open as it is).
// Controls are found by name (a missing one fails with com::Error). Public members go to the
// layout's own setPublicMember(name, value) when the class has one; otherwise a member write
// fails with UnknownName.

#include "core/report_registry.h"
#include "platform/engine/report.h"

namespace zt::core {

class EngineLayout : public NamedLayout {
public:
    using MemberSetter = std::function<void(const QString&, const QVariant&)>;

    void bind(engine::Report& report, MemberSetter setter)
    {
        report_ = &report;
        setter_ = std::move(setter);
    }

    void setMember(const QString& member, const QVariant& value) override;
    void setControl(const QString& control, const QString& property, const QVariant& value) override;
    QVariant control(const QString& control, const QString& property) const override;
    void setSource(const QString& sql) override;
    void setRecordset(const db::Recordset& recordset) override;
    void runAndShow() override;

private:
    engine::Report* report_ = nullptr;
    MemberSetter setter_;
};

// The loader of a layout class: the thread's shared instance behind the thread's adapter.
template <class T>
LayoutLoader reportLayoutLoader()
{
    return []() -> NamedLayout& {
        thread_local EngineLayout adapter;
        T& layout = engine::Report::shared<T>();
        EngineLayout::MemberSetter setter;
        if constexpr (requires(T& t, const QString& n, const QVariant& v) { t.setPublicMember(n, v); })
            setter = [&layout](const QString& n, const QVariant& v) { layout.setPublicMember(n, v); };
        adapter.bind(layout, std::move(setter));
        return adapter;
    };
}

template <class T>
void registerReportLayout(const QString& layoutClass)
{
    registerLayout(layoutClass, reportLayoutLoader<T>());
}

} // namespace zt::core
