#include "tests/app/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QVariant>

#include "app/ProductModules.h"
#include "core/data/SingleQueries.h"
#include "forms/document/QvDoc.h"
#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/FormDataType.h"
#include "platform/app/ChildFrame.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "shell/login/LoginDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"

using namespace platform::app;

namespace {

// The modules install their dialogs and documents once per process, as main() does.
std::vector<DataTypeFactory> InstalledModules() {
    static const bool installed = [] {
        InstallProductModules();
        return true;
    }();
    (void)installed;
    return ProductModuleFactories();
}

}  // namespace

Scenario::Scenario() : m_app(InstalledModules()) {
    SetToday(QDate(2007, 1, 4));
}

Scenario::~Scenario() {
    if (CQvMainFrm* frame = Frame()) {
        for (auto* child : frame->GetChildFrames()) child->CloseWithoutAsking();
        frame->close();
    }
    m_app.ExitInstance();
    platform::io::SetNowForTests(QDateTime());
}

bool Scenario::Start() {
    m_messages.Answer(IDYES).Answer(IDOK);  // create the year file; it was created
    bool started = false;
    WithModalDialog([&] { started = m_app.InitInstance({}); },
                    [](QWidget* modal) {
                        auto* login = qobject_cast<CLoginDlg*>(modal);
                        ASSERT_NE(login, nullptr);
                        WithModalDialog(
                            [&] { ClickButton(login, CLoginDlg::kNewButton); },
                            [](QWidget* newYear) {
                                qobject_cast<QLineEdit*>(Control(newYear, CNewYearFileDlg::kFolder))
                                    ->setText(SetFolder());
                                TypeInto(newYear, CNewYearFileDlg::kYear, QStringLiteral("2007"));
                                ClickButton(newYear, IDOK);
                                ClickButton(newYear, IDCANCEL);
                            });
                        ClickButton(login, IDOK);
                    });
    EXPECT_TRUE(started);
    if (started && Frame()) Frame()->resize(1200, 800);
    return started && Frame() != nullptr;
}

CQvMainFrm* Scenario::Frame() const {
    return m_app.GetQvMainFrm();
}

platform::db::Database& Scenario::Db() const {
    return *m_app.GetDataFileDatabase();
}

QString Scenario::SetFolder() {
    return platform::io::DataRoot() + QStringLiteral("/示例公司");
}

QString Scenario::YearPath(int year) {
    return SetFolder() + QStringLiteral("/%1.kvd").arg(year);
}

void Scenario::SetToday(const QDate& date, const QTime& time) {
    platform::io::SetNowForTests(QDateTime(date, time));
}

bool Scenario::Command(int id) {
    return Frame() && Frame()->RouteCommand(id);
}

CQvDoc* Scenario::OpenForm(int module, const QString& form,
                           const std::function<void(QWidget*)>& conditions) {
    auto* dataType = dynamic_cast<CFormDataType*>(m_app.FindDataType(module));
    if (!Frame() || !dataType) {
        ADD_FAILURE() << "no form module " << module;
        return nullptr;
    }
    Frame()->SelectModule(module - 1);
    auto* list = dynamic_cast<CQvTemplateList*>(dataType->GetTemplateList());
    if (!list) {
        ADD_FAILURE() << "module " << module << " shows no template list";
        return nullptr;
    }
    int row = 0;
    while (row < list->GetItemCount() && list->GetItemText(row, 0) != form) ++row;
    if (row == list->GetItemCount()) {
        ADD_FAILURE() << "no form " << form.toStdString() << " in module " << module;
        return nullptr;
    }
    const int before = int(Frame()->GetChildFrames().size());
    WithModalDialog([&] { DoubleClickRow(*list, row); }, conditions);
    if (int(Frame()->GetChildFrames().size()) == before) {
        ADD_FAILURE() << "the form " << form.toStdString() << " did not open";
        return nullptr;
    }
    return dynamic_cast<CQvDoc*>(Frame()->GetActiveDocument());
}

qint32 Scenario::Count(const QString& sql) const {
    return QuerySingleLong(Db(), sql);
}

QString Scenario::Text(const QString& sql) const {
    return QuerySingleText(Db(), sql);
}

double Scenario::Number(const QString& sql) const {
    return QuerySingleDouble(Db(), sql);
}

void Scenario::ExpectLogged(int operation, const QString& note) {
    m_expectedLog.emplace_back(operation, note);
}

QString Scenario::PdfPath(const QString& name) {
    const QString folder = QStringLiteral(KAVO_BINARY_DIR "/scenario-pdf");
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".pdf");
    QFile::remove(path);
    return path;
}
