/*
 * Has small test components write each step of a form's life into a Log and compares the whole
 * list with the expected order. Part and BaseForm log from their overrides, PageForm builds a tree
 * of them, and FailingForm throws in a late phase. The Log is held by reference, so a test
 * declares it before the forms that write to it.
 */
#include "platform/Exception.h"
#include "platform/Form.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using Log = std::vector<QString>;

struct Part : TComponent {
    Part(TComponent* owner, Log& log, QString name) : TComponent(owner), log(log) { SetName(std::move(name)); }
    void Loaded() override {
        // Loading() is read before the base call, so a first call still finds it set; a repeated
        // one would log " twice" and break the comparison.
        log.push_back("loaded " + Name() + (Loading() ? "" : " twice"));
        TComponent::Loaded();
    }
    Log& log;
};

struct BaseForm : TForm {
    BaseForm(TComponent* owner, Log& log) : TForm(owner), log(log) {
        OnCreate = [this](TObject*) { this->log.push_back("OnCreate"); };
    }
    void Loaded() override {
        log.push_back("loaded form");
        TForm::Loaded();
    }
    void AfterConstruction() override { log.push_back("base steps, loading " + QString::number(Loading())); }
    void HandleMessage(TMessageEvent& m) override {
        log.push_back(QStringLiteral("message %1 %2 %3").arg(m.Msg).arg(m.WParam).arg(m.LParam));
        m.Result = m.WParam + m.LParam;
    }
    Log& log;
};

struct PageForm : BaseForm {
    PageForm(TComponent* owner, Log& log) : BaseForm(owner, log) {
        auto* panel = new Part(this, log, "panel");
        // edit belongs to panel, not to the form, so the log can show that owned parts are loaded
        // before their owner: edit, panel, button, form.
        new Part(panel, log, "edit");
        new Part(this, log, "button");
    }
};

struct FailingForm : BaseForm {
    FailingForm(TComponent* owner, Log& log) : BaseForm(owner, log) {}
    // Throws after the constructor has finished, when C++ no longer destroys the object by itself,
    // so CreateForm has to free it.
    void AfterConstruction() override { throw Exception("broken form"); }
};

} // namespace

TEST(Form, CreateFormRunsThePhasesInOrder) {
    Log log;
    TComponent application(nullptr);
    PageForm* form = CreateForm<PageForm>(&application, log);
    EXPECT_EQ(log, (Log{"loaded edit", "loaded panel", "loaded button", "loaded form", "base steps, loading 0",
                        "OnCreate"}));
    EXPECT_EQ(form->Owner(), &application);
}

TEST(Form, AFormWhosePhasesFailIsFreed) {
    Log log;
    TComponent application(nullptr);
    EXPECT_THROW(CreateForm<FailingForm>(&application, log), Exception);
    EXPECT_EQ(application.ComponentCount(), 0);
}

TEST(Form, WindowMessagesAreSentAtOnceOrPosted) {
    Log log;
    BaseForm form(nullptr, log);
    // HandleMessage sets Result to 2 + 3, which SendMessage returns. The posted message reaches
    // the log only when sendPostedEvents runs.
    EXPECT_EQ(SendMessage(&form, WM_USER + 1, 2, 3), 5);
    PostMessage(&form, WM_USER + 2, 4, 0);
    EXPECT_EQ(log.size(), 1u);
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(log, (Log{"message 1025 2 3", "message 1026 4 0"}));
}

TEST(Form, MainFormIsForgottenWhenFreed) {
    Log log;
    auto* form = CreateForm<BaseForm>(nullptr, log);
    SetMainForm(form);
    EXPECT_EQ(MainForm(), form);
    form->Free();
    EXPECT_EQ(MainForm(), nullptr);
}
