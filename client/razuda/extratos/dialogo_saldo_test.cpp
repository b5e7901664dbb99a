// The two dialogs of the entry form: the statement balance of a month ("Saldo do Extrato
// Bancário") against a real rivedu, and the confirmation asked before a deletion.
#include "client/razuda/extratos/dialogo_saldo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/comum/dialogo_confirmacao.h"

// Each test starts with the main window opened for company kEmpresa and user 1, and with the
// message list emptied. Checks on apresentador.mensagens then see only what the test's own clicks
// produced.
class SaldoExtrato : public JanelaRazuda {
  protected:
    void SetUp() override {
        JanelaRazuda::SetUp();
        Abre({std::string("-E") + kEmpresa, "-U1"});
        ASSERT_NE(Janela(), nullptr);
        apresentador.mensagens.clear();
    }

    // The dialog for branch 1 (code 1), BANCO ITAÚ (account 15) and the month given.
    std::unique_ptr<CSaldoExtrato> Dialogo(uint16_t mes = CodificaMesAno(6, 2010)) {
        // Branch 1 and account pointer 15 match the statement GravaLancamento writes to. Showing
        // the dialog and making it the active window lets the focus moves in Escreve take effect.
        // The unique_ptr destroys the dialog when the caller's scope ends.
        auto dialogo = std::make_unique<CSaldoExtrato>(Doc(), 1, 15, mes, Janela());
        dialogo->show();
        QApplication::setActiveWindow(dialogo.get());
        return dialogo;
    }

    static QString Texto(QWidget* dialogo, const char* nome) {
        if (auto* rotulo = dialogo->findChild<QLabel*>(nome)) {
            return rotulo->text();
        }
        return dialogo->findChild<QLineEdit*>(nome)->text();
    }

    // Types as a user would: the field gets focus, is emptied, receives the keys and is left with
    // Tab, which ends its editing. A masked field such as mes supplies its own separators, so
    // "07/10" is typed as "0710".
    static void Escreve(QWidget* dialogo, const char* nome, const QString& texto) {
        auto* campo = dialogo->findChild<QLineEdit*>(nome);
        ASSERT_NE(campo, nullptr) << nome;
        campo->setFocus(Qt::TabFocusReason);
        campo->clear();
        QTest::keyClicks(campo, campo->inputMask().isEmpty() ? texto : QString(texto).remove('/'));
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    static void Clica(QWidget* dialogo, const char* botao) {
        QTest::mouseClick(dialogo->findChild<QPushButton*>(botao), Qt::LeftButton);
    }

    // Writes one entry straight into the statement of account 15, branch 1; InicializaExtrato
    // takes the account first. CURRENCY keeps four decimal places, so cents are multiplied by 100:
    // 50000 cents becomes 5000000, shown as 500,00.
    void GravaLancamento(uint16_t data, int64_t centavos, char natureza) {
        tagREGEXT_BANPS e{};
        DataParaTextoExato(data, e.Data);
        e.Valor.int64 = centavos * 100;
        e.Natureza = natureza;
        e.Conciliado = 'N';
        ITQCL_Extrato* extrato = Doc()->Extrato();
        ASSERT_EQ(extrato->InicializaExtrato(15, 1), S_OK);
        int32_t posicao = 0;
        ASSERT_EQ(extrato->Grava(0, e, Doc()->Sessao(), &posicao), S_OK);
    }
};

TEST_F(SaldoExtrato, SaldoGravadoEMostradoAoReabrir) {
    {
        // The inner scope destroys this dialog before the next one opens, so the values read
        // afterwards come from what OK stored.
        auto dialogo = Dialogo();
        EXPECT_EQ(dialogo->windowTitle(), "Saldo do Extrato Bancário");
        EXPECT_EQ(Texto(dialogo.get(), "filial"), "1");
        EXPECT_EQ(Texto(dialogo.get(), "nomeFilial"), "MATRIZ");
        EXPECT_EQ(Texto(dialogo.get(), "conta"), "1.1.01.003");
        EXPECT_EQ(Texto(dialogo.get(), "mes"), "06/10");
        EXPECT_EQ(Texto(dialogo.get(), "inicial"), "0,00");
        // Stored values come back with thousands dots and two decimals: "1.000" returns as
        // "1.000,00", and "-1.300,5" as "-1.300,50" with its sign kept.
        Escreve(dialogo.get(), "inicial", "1.000");
        Escreve(dialogo.get(), "final", "-1.300,5");
        Clica(dialogo.get(), "ok");
        EXPECT_TRUE(apresentador.mensagens.empty()) << apresentador.mensagens.front();
        EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    }
    auto dialogo = Dialogo();
    EXPECT_EQ(Texto(dialogo.get(), "inicial"), "1.000,00");
    EXPECT_EQ(Texto(dialogo.get(), "final"), "-1.300,50");

    // Another month has its own balances (none yet); back to June shows June's again.
    Escreve(dialogo.get(), "mes", "07/10");
    EXPECT_EQ(Texto(dialogo.get(), "inicial"), "0,00");
    EXPECT_EQ(Texto(dialogo.get(), "final"), "0,00");
    Escreve(dialogo.get(), "mes", "06/10");
    EXPECT_EQ(Texto(dialogo.get(), "final"), "-1.300,50");
}

TEST_F(SaldoExtrato, VerificarMostraADiferencaDosLancamentosDoMes) {
    // June gets +500,00 and -200,00, a sum of +300,00; the July entry falls outside June. Using
    // Inicial + entries - Final, the first case gives 1000 + 300 - 1300 = 0,00, the third gives 0
    // + 300 - 400,01 = -100,01, and August, with no entries, gives 50 + 0 - 0 = 50,00.
    GravaLancamento(CodificaData(3, 6, 2010), 50000, '+');
    GravaLancamento(CodificaData(30, 6, 2010), 20000, '-');
    GravaLancamento(CodificaData(1, 7, 2010), 99900, '+');
    struct Caso {
        uint16_t mes;
        QString inicial, final_, diferenca;
    } casos[] = {
        {CodificaMesAno(6, 2010), "1.000,00", "1.300,00", "0,00"},
        {CodificaMesAno(6, 2010), "1.000,00", "1.000,00", "300,00"},
        {CodificaMesAno(6, 2010), "0", "400,01", "-100,01"},
        {CodificaMesAno(8, 2010), "50", "0", "50,00"},  // no entries in August
    };
    for (const Caso& c : casos) {
        auto dialogo = Dialogo(c.mes);
        Escreve(dialogo.get(), "inicial", c.inicial);
        Escreve(dialogo.get(), "final", c.final_);
        Clica(dialogo.get(), "verificar");
        EXPECT_TRUE(apresentador.mensagens.empty());
        EXPECT_EQ(Texto(dialogo.get(), "diferenca"), c.diferenca) << c.final_.toStdString();
        if (c.diferenca == "0,00") {
            Captura(dialogo.get(), "dialogo_saldo");
        }
        // A difference belongs to the values it came from.
        Escreve(dialogo.get(), "final", "1");
        // Editing Final afterwards empties the difference instead of leaving one computed from the
        // old value.
        EXPECT_EQ(Texto(dialogo.get(), "diferenca"), "");
    }
}

TEST_F(SaldoExtrato, FaltandoCampoAvisaENaoGrava) {
    struct Caso {
        const char* campo;
        std::string mensagem;
    } casos[] = {
        {"conta", "Falta informar a conta"},
        {"mes", "Falta informar o Mês/Ano"},
        {"filial", "Falta informar a filial"},
    };
    // A fresh dialog for each case leaves exactly one field empty. Both OK and Verificar must show
    // that field's single message and put focus back on that field.
    for (const Caso& c : casos) {
        auto dialogo = Dialogo();
        Escreve(dialogo.get(), "inicial", "10");
        Escreve(dialogo.get(), c.campo, "");
        for (const char* botao : {"ok", "verificar"}) {
            apresentador.mensagens.clear();
            Clica(dialogo.get(), botao);
            EXPECT_EQ(apresentador.mensagens, std::vector<std::string>{c.mensagem}) << botao;
            EXPECT_EQ(QApplication::focusWidget(), dialogo->findChild<QWidget*>(c.campo));
        }
        EXPECT_NE(dialogo->result(), QDialog::Accepted);
    }
    // The 10 typed in every case was never saved, so a new dialog still shows 0,00.
    EXPECT_EQ(Texto(Dialogo().get(), "inicial"), "0,00");
}

TEST_F(SaldoExtrato, FalhaAoGravarEAvisadaEODialogoFica) {
    auto dialogo = Dialogo();
    Escreve(dialogo.get(), "inicial", "10");
    // The server went away: the document lets its objects go.
    Doc()->TrataErro(RPC_E_DISCONNECTED, 0, 0, "teste", __LINE__);
    apresentador.mensagens.clear();
    Clica(dialogo.get(), "ok");
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with that sentence.
    EXPECT_EQ(apresentador.mensagens[0].rfind("O saldo não foi gravado.", 0), 0u);
    EXPECT_NE(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(Texto(dialogo.get(), "inicial"), "10,00");
}

// The No button starts with focus, so Escape and a plain Enter both answer No. Answering Yes takes
// a click on &Sim, or Tab to it before Enter.
TEST(ConfirmaExclusao, NaoTemOFocoEEscapeRespondeNao) {
    struct Caso {
        const char* nome;
        std::function<void(QDialog*)> acao;
        int resposta;
    } casos[] = {
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
         CConfirmaExclusaoDlg::kBotaoNao},
        {"Enter", [](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); },
         CConfirmaExclusaoDlg::kBotaoNao},
        {"Sim",
         [](QDialog* d) {
             for (QPushButton* botao : d->findChildren<QPushButton*>()) {
                 if (botao->text() == "&Sim") {
                     QTest::mouseClick(botao, Qt::LeftButton);
                 }
             }
         },
         CConfirmaExclusaoDlg::kBotaoSim},
        {"Tab e Enter",
         [](QDialog* d) {
             QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
             QTest::keyClick(d->focusWidget(), Qt::Key_Return);
         },
         CConfirmaExclusaoDlg::kBotaoSim},
    };
    for (const Caso& c : casos) {
        CConfirmaExclusaoDlg dialogo(nullptr);
        EXPECT_EQ(dialogo.windowTitle(), "Vuziviz Conciliação");
        dialogo.SetTitulo("Confirmar exclusão de lançamentos");
        dialogo.SetPergunta("Tem certeza de que deseja excluir estes 2 lançamentos?");
        QString foco;
        // exec() blocks in its own event loop, so the actions run from a zero-delay timer inside
        // that loop. Capturing by reference holds because exec() returns before dialogo and foco
        // leave scope.
        QTimer::singleShot(0, [&] {
            QApplication::setActiveWindow(&dialogo);
            // Focus is read before acting, so every case also shows that the initial focus is on
            // &Não.
            foco = dialogo.focusWidget() ? dialogo.focusWidget()->property("text").toString()
                                         : QString();
            c.acao(&dialogo);
        });
        EXPECT_EQ(dialogo.exec(), c.resposta) << c.nome;
        EXPECT_EQ(foco, "&Não") << c.nome;
        EXPECT_EQ(dialogo.windowTitle(), "Confirmar exclusão de lançamentos");
    }
}
