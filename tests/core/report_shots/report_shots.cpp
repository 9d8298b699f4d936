// Writes PNG pictures of the report preview as users see it, for a look at its right-to-left
// arrangement: the preview window, its toolbar with and without the access right, and the
// first page of the proof layout at print resolution.
//
//   zt-report-screenshots [output folder]      (default: build/screenshots)
//
// Runs on the offscreen platform unless another one is asked for. Exits with 1 when a picture
// cannot be written.

#include "core/form_services.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "platform/engine/painter.h"
#include "platform/engine/preview.h"
#include "tests/core/proof_layout.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <QToolBar>

#include <cstdio>

using namespace zt;

namespace {

bool save(const QImage& image, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The preview of the proof layout, shown and laid out.
std::unique_ptr<test::ProofLayout> shownProof(bool access)
{
    core::shared().gRepAccess = access;
    auto r = std::make_unique<test::ProofLayout>();
    r->load();
    r->dataControl().setDataSource(test::proofData());
    r->show();
    r->previewWindow()->resize(1280, 900);
    QApplication::processEvents();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZT_SCREENSHOT_DIR);
    QDir dir;
    if (!dir.mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    dir.setPath(out);

    core::CreateSystemObject();
    core::SharedState& s = core::shared();
    s.gCompanyName = QStringLiteral("شركت نمونه صنعتي");
    s.gReportUserName = QStringLiteral("كاربر آزمايشي");

    bool ok = true;
    {
        auto r = shownProof(true);
        engine::PreviewWindow* w = r->previewWindow();
        ok &= save(w->grab().toImage(), dir, QStringLiteral("report_preview.png"));
        ok &= save(w->toolbar()->grab().toImage(), dir, QStringLiteral("report_toolbar.png"));
        ok &= save(engine::pageImage(r->pages(), 0, 110), dir, QStringLiteral("report_page1.png"));
        r->unload();
    }
    {
        auto r = shownProof(false);
        ok &= save(r->previewWindow()->toolbar()->grab().toImage(), dir, QStringLiteral("report_toolbar_noaccess.png"));
        r->unload();
    }
    return ok ? 0 : 1;
}
