#pragma once
// CReportMan: the library's one public, creatable class and the host's entry point.
//
// The host creates it (directly, or by the ProgID "Zentrove.CReportMan"), hands it its
// system object (Template) and connection object (DefineConnection), the user and company
// (SetUserID), the fiscal year and current warehouse (InitBaseData) and the reporter name
// (rpUserName); then prints by name (ShowReport), opens report dialogs by key (GetReport,
// ShowReportForm) and finally calls Done.
//
// Every member is reachable three ways that end in the same code: the C++ call, a late-bound
// call by name, and a late-bound call by DISPID (see kReportManMembers). Failures reach the
// caller as com::Error; nothing is trapped, and what was done before the failing step stays
// done.
//
// Template and DefineConnection act only while the apartment (the calling thread) has no
// system object or report connection yet: a second CReportMan on the same thread shares
// the first one's objects. Done runs once per object.

#include "platform/com/currency.h"
#include "platform/com/object.h"
#include "platform/com/safearray.h"

#include <QString>

#include <array>
#include <cstdint>

class QWidget;

namespace zt::core {

// ---- COM identity --------------------------------------------------------------------

inline constexpr const char* kTypeLibraryName = "Zentrove";
inline constexpr const char* kTypeLibraryGuid = "{43EE0996-D5BE-4B2F-BEAE-2528507CF5E7}";
inline constexpr int kTypeLibraryMajor = 1;
inline constexpr int kTypeLibraryMinor = 0;
inline constexpr const char* kReportManClass = "CReportMan";
inline constexpr const char* kReportManClsid = "{684FF0C6-AFFC-49EC-920C-EB293BC47137}";
inline constexpr const char* kReportManProgId = "Zentrove.CReportMan";
inline constexpr const char* kReportManInterface = "_CReportMan";
inline constexpr const char* kReportManIid = "{905EAC77-3344-4755-889C-447C43F0A2E3}";

// One entry of the dispatch interface, in function-table order. Every parameter is by
// reference and left unchanged.
struct ReportManMemberInfo {
    int order;
    const char* name;
    com::InvokeKind kind;
    int dispId;
    const char* parameters;
};

inline constexpr std::array<ReportManMemberInfo, 15> kReportManMembers{{
    {1, "blnSeperator", com::InvokeKind::PropertyGet, 0x40030000, "result Boolean"},
    {2, "blnSeperator", com::InvokeKind::PropertyPut, 0x40030000, "Boolean"},
    {3, "blnSlash", com::InvokeKind::PropertyGet, 0x40030001, "result Boolean"},
    {4, "blnSlash", com::InvokeKind::PropertyPut, 0x40030001, "Boolean"},
    {5, "Done", com::InvokeKind::Method, 0x60030004, ""},
    {6, "SetUserID", com::InvokeKind::Method, 0x60030005,
     "UserID Long, RepAccess Boolean, aCompanyID String, aCompanyName String, ServerIP String"},
    {7, "ShowReport", com::InvokeKind::Method, 0x60030006,
     "aReportName String, aCommandText String, aParams Variant()"},
    {8, "GetReport", com::InvokeKind::Method, 0x60030007, "aReportSN Currency, vName String, vText String"},
    {9, "Template", com::InvokeKind::PropertyPutRef, 0x68030001, "Object"},
    {10, "Template", com::InvokeKind::PropertyGet, 0x68030001, "result Object"},
    {11, "DefineConnection", com::InvokeKind::Method, 0x60030008, "aConnection Object"},
    {12, "rpUserName", com::InvokeKind::PropertyPut, 0x68030000, "String"},
    {13, "rpUserName", com::InvokeKind::PropertyGet, 0x68030000, "result String"},
    {14, "InitBaseData", com::InvokeKind::Method, 0x60030009, "aSysYear Integer, aAnbarSN Currency"},
    {15, "ShowReportForm", com::InvokeKind::Method, 0x6003000a, "[aOwnerForm Object]"},
}};

// The ten names ShowReport serves, in the order they are compared.
inline constexpr std::array<const char*, 10> kShowReportNames{{
    "ResidOrHavaleh", "MojavezKoroojAsAnbar", "MojavezKoroojAnbar", "Barnameh", "ShomareshHa",
    "ShomAnbarGardani", "BargShomKala", "BargShomKala_A4", "ListKala_2", "Ersal",
}};

// The 23 keys GetReport serves, in the order they are compared, with their dialog class.
struct ReportKey {
    const char* key;
    const char* dialogClass;
};
inline constexpr std::array<ReportKey, 23> kReportKeys{{
    {"ViewAllAsnad", "fRFilter"},
    {"ViewCountSanad", "fFilterRCount"},
    {"ViewSarjam", "ffRsarjam"},
    {"ViewSarjamRiali", "ffRsarjamRiali"},
    {"ListKala", "ffRListKala"},
    {"ListKala_Grp", "FrmListKala"},
    {"ViewKardexKalaNew", "frmKardexNew"},
    {"PrintAsnad", "frmPrnAsnad"},
    {"MoghaEnteAnbars", "frmReport"},
    {"KardexRialiKala", "frmKardexRiali"},
    {"ViewAllAsnadRiali", "fRFilterRiali"},
    {"MojoodiAVBSNRiali", "frmReportRiali"},
    {"AnbarGardani", "FrmAnbarGardaniRep"},
    {"AnbarGardaniRiali", "FrmAnbarGardaniRepRiali"},
    {"ResidhaRozaneh", "frmResidRoz"},
    {"GardeshAghlam_SarJam", "frmGardeshAghlamSar"},
    {"Spr_Sarjam_Last_Nerkh", "frmSarjam_Last_Nerkh"},
    {"TypeOfNerkh", "frmTypeOfNerkh"},
    {"spr_GardeshAghlam_Tafsili", "FrmTaf_Gardesh"},
    {"spr_ParameterSefaresh", "FrmSefaParam"},
    {"spr_AmalkardRiali", "frmAmalkardRiali"},
    {"RptKartShenasaee", "frmRptKartShenasaee"},
    {"HazineHaml", "FrmHazineHaml"},
}};

// The general warehouse report dialogs, whose ReportName GetReport writes.
inline constexpr const char* kGeneralReportDialog = "frmReport";
inline constexpr const char* kGeneralReportDialogRiali = "frmReportRiali";

class CReportMan : public com::Object {
public:
    CReportMan();
    // Releasing the object performs Done (once); a failure there is not reported, as a
    // destructor cannot report it.
    ~CReportMan() override;
    CReportMan(const CReportMan&) = delete; // an object is its identity: the host holds it by reference
    CReportMan& operator=(const CReportMan&) = delete;

    QString className() const override { return QString::fromLatin1(kReportManClass); }

    bool blnSeperator() const { return blnSeperator_; }
    void setBlnSeperator(bool value) { blnSeperator_ = value; }
    bool blnSlash() const { return blnSlash_; }
    void setBlnSlash(bool value) { blnSlash_ = value; }

    void Done();
    void SetUserID(std::int32_t UserID, bool RepAccess, const QString& aCompanyID, const QString& aCompanyName,
                   const QString& ServerIP);
    void ShowReport(const QString& aReportName, const QString& aCommandText, const com::SafeArray& aParams);
    void GetReport(com::Currency aReportSN, const QString& vName, const QString& vText);
    // Template write (object assignment): the host's system object, or nullptr.
    void setTemplate(const com::ObjectPtr& hostSystem);
    // Template read: the library's own system object gSystem (nullptr when absent).
    com::ObjectPtr Template() const;
    void DefineConnection(const com::ObjectPtr& aConnection);
    void setRpUserName(const QString& name);
    QString rpUserName() const;
    void InitBaseData(std::int16_t aSysYear, com::Currency aAnbarSN);
    // The dialog becomes a window of its own above `aOwnerForm`; nullptr: no owner.
    void ShowReportForm(QWidget* aOwnerForm = nullptr);

    bool isDone() const { return done_; }

protected:
    const QList<com::Member>& members() const override;

private:
    bool blnSeperator_ = false;
    bool blnSlash_ = false;
    bool done_ = false;
    mutable QList<com::Member> members_;
};

// Registers "Zentrove.CReportMan" with com::Registry (also done when the library loads).
void registerReportManClass();

// The host's end: what unloading the library does on the calling thread. Every report dialog
// still loaded is unloaded, every shared layout unloaded (its preview closes), what they leave
// to the event loop is deleted, and the shared state lets go of what it holds (the report
// connection among them). A host calls it last, after Done and while its application object
// still exists; a clean exit after it leaves nothing of the library allocated. A failure on
// the way is not reported (nothing is left to report to) and stops nothing.
void unloadLibrary();

} // namespace zt::core
