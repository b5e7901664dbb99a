// The entry form below the statement grid, driven as a user drives it against a real rivedu:
// typing and saving entries, the checks before a save, the alteration of an entry chosen in the
// grid, reconciled entries, the movement codes of the posting rules and the Enter key.
#include "client/razuda/extratos/formulario_lancamento.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>

#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "foundation/messages.h"
#include "foundation/systems_table.h"
#include "server/host/rpc/activation.h"
#include "suite/inicializacao.h"

namespace {

// What the user types; the defaults make a valid entry for branch 1 (code 1) and BANCO ITAÚ
// (account 15, which has no statement yet).
struct Digitacao {
    QString filial = "1";
    QString conta = "1.1.01.003";
    QString data = "15/06/2010";
    QString codigo;
    QString descricao;
    QString documento = "123";
    QString valor = "150,00";
    QString sinal = "+";
};

std::string MensagemCL(uint32_t numero) {
    return CDEVuzeagem::BuscaTextoMensagem(numero, kSistemaConciliacao);
}

// Builds an unreconciled entry as the server stores it: `Valor.int64` counts hundredths of a cent,
// so 8000 centavos (80,00) becomes 800000, which the form shows as "80,00".
tagREGEXT_BANPS Lancamento(uint16_t data, int64_t centavos, char natureza) {
    tagREGEXT_BANPS e{};
    DataParaTextoExato(data, e.Data);
    e.Valor.int64 = centavos * 100;
    e.Natureza = natureza;
    e.Conciliado = 'N';
    return e;
}

}  // namespace

class FormularioLancamento : public JanelaRazuda {
  protected:
    // Opens the program for the test company as the given user number. Making the window active
    // lets `QApplication::focusWidget` report the form's fields. Clearing the messages means each
    // test sees only what it provokes.
    void AbreComo(int usuario) {
        Abre({std::string("-E") + kEmpresa, "-U" + std::to_string(usuario)});
        ASSERT_NE(Janela(), nullptr);
        QApplication::setActiveWindow(Janela());
        apresentador.mensagens.clear();
    }

    CRAZUDAForm* Form() { return Janela()->Formulario(); }

    // Finds a form child by object name. A missing child is reported with its name but still
    // returned as null.
    template <class T = QWidget>
    T* Campo(const char* nome) {
        T* campo = Form()->findChild<T*>(nome);
        EXPECT_NE(campo, nullptr) << nome;
        return campo;
    }

    // Types into the field as a user does and leaves it with Tab.
    void Escreve(const char* nome, const QString& texto) {
        // Three kinds of field are handled. An editable combo is cleared through its line edit and
        // typed into. A fixed combo, such as the sign, picks an item from the keys typed. A line
        // edit is cleared and typed into.
        QWidget* campo = Campo(nome);
        campo->setFocus(Qt::TabFocusReason);
        if (auto* combo = qobject_cast<QComboBox*>(campo); combo && combo->isEditable()) {
            combo->lineEdit()->clear();
            QTest::keyClicks(combo->lineEdit(), texto);
        } else if (combo) {
            QTest::keyClicks(combo, texto);
        } else {
            auto* edicao = qobject_cast<QLineEdit*>(campo);
            edicao->clear();
            QTest::keyClicks(edicao,
                             edicao->inputMask().isEmpty() ? texto : QString(texto).remove('/'));
        }
        // Leaving with Tab is what makes the form react as it does for a user: it resolves the
        // branch or account name and applies the chosen movement code.
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    // Passes through every field, the empty ones too. An empty code or description still goes
    // through `Escreve`, which clears what the field held before.
    void Preenche(const Digitacao& d) {
        Escreve("filial", d.filial);
        Escreve("conta", d.conta);
        Escreve("data", d.data);
        Escreve("codigoMovimento", d.codigo);
        Escreve("descricaoMovimento", d.descricao);
        Escreve("documento", d.documento);
        Escreve("valor", d.valor);
        Escreve("sinal", d.sinal);
    }

    void ClicaOk() { QTest::mouseClick(Campo<QPushButton>("ok"), Qt::LeftButton); }
    // Tries a combo, then a label, then a line edit, so one helper reads the sign, the legend and
    // the typed fields alike.
    QString Texto(const char* nome) {
        if (auto* combo = Form()->findChild<QComboBox*>(nome)) {
            return combo->currentText();
        }
        if (auto* rotulo = Form()->findChild<QLabel*>(nome)) {
            return rotulo->text();
        }
        return Campo<QLineEdit>(nome)->text();
    }

    // Reads the account's entries straight from the server, not from the grid. It asks for the
    // count, then the positions, then the records at those positions.
    std::vector<tagREGEXT_BANPS> NoServidor(uint16_t filial, uint16_t conta) {
        ITQCL_Extrato* extrato = Doc()->Extrato();
        int32_t n = 0;
        EXPECT_EQ(extrato->BuscaQuantidadeMovimento(filial, conta, 0, 0, &n), S_OK);
        std::vector<int32_t> posicoes(n);
        std::vector<tagREGEXT_BANPS> lancamentos(n);
        // With no entries the position and record calls are skipped, and an empty vector comes
        // back.
        if (n > 0) {
            EXPECT_EQ(
                extrato->BuscaApenasPonteirosMovimento(filial, conta, 0, 0, n, posicoes.data()),
                S_OK);
            EXPECT_EQ(extrato->BuscaRegistrosMovimento(filial, conta, n, posicoes.data(),
                                                       lancamentos.data()),
                      S_OK);
        }
        return lancamentos;
    }

    // Saves through the server, as an import or a reconciliation would, and shows the month of
    // June 2010 of that account in the tree and the grid.
    void GravaEMostra(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e) {
        ITQCL_Extrato* extrato = Doc()->Extrato();
        // This call takes the account before the branch, the reverse of the other calls here.
        ASSERT_EQ(extrato->InicializaExtrato(conta, filial), S_OK);
        int32_t posicao = 0;
        ASSERT_EQ(extrato->Grava(0, e, Doc()->Sessao(), &posicao), S_OK);
        // Refreshing the document lets the tree gain the node for June 2010 before it is looked
        // up.
        Doc()->Atualizar();
        QTreeWidgetItem* mes = Janela()->Arvore()->NoDoMes(filial, conta, "06/10");
        ASSERT_NE(mes, nullptr);
        // Choosing the month node in the tree is what loads that account's entries into the grid.
        Janela()->Arvore()->setCurrentItem(mes);
    }
};

TEST_F(FormularioLancamento, LancamentoDigitadoEGravadoApareceNaGradeENaArvore) {
    AbreComo(1);
    EXPECT_EQ(Texto("legenda"), "Inclusão");
    EXPECT_EQ(QApplication::focusWidget(), Campo("filial"));
    Digitacao d;
    d.codigo = "TAR";
    d.descricao = "TARIFA DE MANUTENÇÃO";
    d.documento = "4567";
    // A value with one decimal digit is completed by the field: "1.250,3" reads back as
    // "1.250,30".
    d.valor = "1.250,3";
    d.sinal = "-";
    Preenche(d);
    EXPECT_EQ(Texto("nomeFilial"), "MATRIZ");
    EXPECT_EQ(Texto("descricaoConta"), "BANCO ITAÚ - Ag.0912 - C/C 04521-3");
    EXPECT_EQ(Texto("valor"), "1.250,30");
    EXPECT_FALSE(Texto("saldo").isEmpty());
    ClicaOk();
    ASSERT_TRUE(apresentador.mensagens.empty()) << apresentador.mensagens.front();

    const std::vector<tagREGEXT_BANPS> salvos = NoServidor(1, 15);
    ASSERT_EQ(salvos.size(), 1u);
    const tagREGEXT_BANPS& e = salvos[0];
    EXPECT_STREQ(e.Data, "15/06/10");
    // 1.250,30 is 125030 centavos, and times 100 that gives 12'503'000.
    EXPECT_EQ(e.Valor.int64, 12'503'000);
    EXPECT_EQ(e.Natureza, '-');
    EXPECT_EQ(e.Documento, 4567);
    EXPECT_EQ(e.Conciliado, 'N');
    EXPECT_STREQ(e.cCodigoMvtoBco, "TAR");
    // The description is stored in the same single-byte encoding the codes below are stored in.
    EXPECT_STREQ(e.cHistBco, "TARIFA DE MANUTEN\xC7\xC3O");

    const std::vector<tagREGEXT_BANPS>& grade = Janela()->Grade()->Lancamentos();
    ASSERT_EQ(grade.size(), 1u);
    EXPECT_EQ(grade[0].Posicao, e.Posicao);
    QTreeWidgetItem* mes = Janela()->Arvore()->NoDoMes(1, 15, "06/10");
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(Janela()->Arvore()->currentItem(), mes);

    // Ready for the next entry of the same account and day.
    EXPECT_TRUE(Doc()->EmInclusao());
    EXPECT_EQ(Texto("legenda"), "Inclusão");
    EXPECT_EQ(Texto("filial"), "1");
    EXPECT_EQ(Texto("conta"), "1.1.01.003");
    EXPECT_EQ(Texto("data"), "15/06/2010");
    EXPECT_EQ(Texto("valor"), "0,00");
    EXPECT_EQ(Texto("documento"), "");
    EXPECT_EQ(Texto("codigoMovimento"), "");
    EXPECT_EQ(Texto("descricaoMovimento"), "");
    EXPECT_EQ(Texto("sinal"), "+");
    EXPECT_EQ(QApplication::focusWidget(), Campo("data"));
}

TEST_F(FormularioLancamento, GravaDataCodigoEDescricaoComoOSistemaGuarda) {
    struct Caso {
        QString data, codigo, descricao;
        const char* dataGuardada;
        const char* codigoGuardado;  // Windows-1252
        std::string descricaoGuardada;
    } casos[] = {
        {"15/06/2010", "12345", "DEPÓSITO", "15/06/10", "1234", "DEP\xD3SITO"},
        // The supervisor may type a date outside the period; 65 would read 2065.
        {"10/03/1965", "AÇÃO9", QString(60, QChar(0xC7)), "10/03/1965", "A\xC7\xC3O",
         std::string(49, '\xC7')},
    };
    AbreComo(1);
    for (const Caso& c : casos) {
        Digitacao d;
        d.data = c.data;
        d.codigo = c.codigo;
        d.descricao = c.descricao;
        Preenche(d);
        ClicaOk();
        ASSERT_TRUE(apresentador.mensagens.empty()) << apresentador.mensagens.front();
        const tagREGEXT_BANPS e = NoServidor(1, 15).back();
        EXPECT_STREQ(e.Data, c.dataGuardada);
        EXPECT_STREQ(e.cCodigoMvtoBco, c.codigoGuardado);
        EXPECT_EQ(std::string(e.cHistBco), c.descricaoGuardada);
    }
}

// Each case first types a valid entry and then spoils one field, so exactly one message is
// expected. Focus must land on the field that was wrong.
TEST_F(FormularioLancamento, RecusaComAMensagemDoPrimeiroCampoErrado) {
    struct Caso {
        const char* campo;
        QString texto;
        std::string mensagem;
    } casos[] = {
        {"filial", "99", MensagemCL(5822)},
        {"conta", "", MensagemCL(5832)},
        {"conta", "1.1.02.001", MensagemCL(5823)},  // a client account, not a bank account
        {"data", "", MensagemCL(5801)},
        {"data", "31/02/2010", MensagemCL(5801)},
        {"data", "15/06/2011", "A data está fora do período"},
        {"valor", "0,00", MensagemCL(5802)},
    };
    // A user who is not a supervisor gets the out-of-period date refused. The case for 2011
    // depends on this.
    AbreComo(2);  // Bruno is not a supervisor
    ASSERT_FALSE(Doc()->Supervisor());
    for (const Caso& c : casos) {
        Preenche(Digitacao{});
        Escreve(c.campo, c.texto);
        // Messages are cleared just before OK, so only those raised by the save are compared.
        apresentador.mensagens.clear();
        ClicaOk();
        EXPECT_EQ(apresentador.mensagens, std::vector<std::string>{c.mensagem}) << c.campo;
        EXPECT_EQ(QApplication::focusWidget(), Campo(c.campo)) << c.campo;
    }

    // Beyond what one entry may carry (only a program could put it there).
    Preenche(Digitacao{});
    // `setText` bypasses typing, so the field holds more than the form lets a user enter. The
    // refusal must quote the largest value an entry may carry.
    Campo<QLineEdit>("valor")->setText("99.999.999.999.999,99");
    apresentador.mensagens.clear();
    ClicaOk();
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_NE(apresentador.mensagens[0].find("9.999.999.999.999,99"), std::string::npos);
    // None of the refused attempts, the oversized value included, reached the server.
    EXPECT_TRUE(NoServidor(1, 15).empty());
}

TEST_F(FormularioLancamento, AlteraOLancamentoEscolhidoNaGradeSemPerderOCodigoDoBanco) {
    AbreComo(1);
    tagREGEXT_BANPS lido = Lancamento(CodificaData(10, 6, 2010), 8000, '+');
    lido.Documento = 55;
    // The bank code is nine characters, longer than the four an inclusion keeps. The alteration
    // must leave it intact.
    std::strcpy(lido.cCodigoMvtoBco, "123456789");
    std::strcpy(lido.cHistBco, "DEP\xD3SITO EM CHEQUE");
    GravaEMostra(1, 15, lido);
    CRAZUDAGrid* grade = Janela()->Grade();
    ASSERT_EQ(grade->Lancamentos().size(), 1u);
    // Selecting a grid row loads that entry and switches the document to alteration.
    grade->selectRow(0);

    EXPECT_TRUE(Doc()->EmAlteracao());
    EXPECT_EQ(Texto("legenda"), "Consulta/Alteração");
    EXPECT_EQ(Texto("data"), "10/06/2010");
    EXPECT_EQ(Texto("valor"), "80,00");
    EXPECT_EQ(Texto("codigoMovimento"), "123456789");
    EXPECT_EQ(Texto("descricaoMovimento"), "DEPÓSITO EM CHEQUE");
    // In alteration the branch and account cannot change; the value and the other entry fields
    // stay editable.
    EXPECT_FALSE(Campo("filial")->isEnabled());
    EXPECT_FALSE(Campo("conta")->isEnabled());
    EXPECT_TRUE(Campo("valor")->isEnabled());
    Form()->resize(900, Form()->sizeHint().height());
    Captura(Form(), "formulario_lancamento");

    Escreve("valor", "99,99");
    Escreve("documento", "777");
    ClicaOk();
    ASSERT_TRUE(apresentador.mensagens.empty()) << apresentador.mensagens.front();
    const std::vector<tagREGEXT_BANPS> salvos = NoServidor(1, 15);
    ASSERT_EQ(salvos.size(), 1u);
    // The same position means the entry was changed in place, not added as a second one.
    EXPECT_EQ(salvos[0].Posicao, grade->Lancamentos()[0].Posicao);
    // 99,99 is 9999 centavos, which is 999'900 in hundredths of a cent.
    EXPECT_EQ(salvos[0].Valor.int64, 999'900);
    EXPECT_EQ(salvos[0].Documento, 777);
    // The code and description were not retyped, and they are saved exactly as they were read.
    EXPECT_STREQ(salvos[0].cCodigoMvtoBco, "123456789");
    EXPECT_STREQ(salvos[0].cHistBco, "DEP\xD3SITO EM CHEQUE");
    EXPECT_EQ(grade->Lancamentos()[0].Valor.int64, 999'900);
    EXPECT_TRUE(Doc()->EmInclusao());
    EXPECT_EQ(Texto("legenda"), "Inclusão");
    EXPECT_TRUE(Campo("conta")->isEnabled());
}

TEST_F(FormularioLancamento, LancamentoConciliadoMostradoNaoEGravado) {
    AbreComo(1);
    tagREGEXT_BANPS conciliado = Lancamento(CodificaData(10, 6, 2010), 8000, '+');
    conciliado.Conciliado = 'S';
    conciliado.lNumeroConciliacao = 7;
    conciliado.cTipoConciliacao = 'M';
    GravaEMostra(1, 15, conciliado);
    Janela()->Grade()->selectRow(0);

    // A reconciled entry is shown without entering alteration: the document stays in inclusion
    // while every entry field is locked.
    EXPECT_TRUE(Doc()->EmInclusao());
    EXPECT_EQ(Texto("legenda"), "Consulta - Movimento Conciliado Manualmente");
    for (const char* campo : {"conta", "data", "documento", "valor", "sinal", "codigoMovimento",
                              "descricaoMovimento"}) {
        EXPECT_FALSE(Campo(campo)->isEnabled()) << campo;
    }
    // OK refuses with a message about the reconciliation, and the server still holds the single
    // entry.
    ClicaOk();
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_NE(apresentador.mensagens[0].find("conciliado"), std::string::npos);
    EXPECT_EQ(NoServidor(1, 15).size(), 1u);

    // "Limpar" leaves a new entry to type.
    Form()->LimpaFormulario();
    EXPECT_EQ(Texto("legenda"), "Inclusão");
    EXPECT_TRUE(Campo("valor")->isEnabled());

    // With the entry still marked reconciled, the legend follows the reconciliation type. Type 0
    // falls back to the plain alteration legend.
    const std::pair<char, const char*> legendas[] = {
        {'A', "Consulta - Movimento Conciliado Automaticamente"},
        {'L', "Consulta - Movimento Lançado e Conciliado Automaticamente"},
        {0, "Consulta/Alteração"}};
    for (const auto& [tipo, legenda] : legendas) {
        conciliado.cTipoConciliacao = tipo;
        Form()->CarregaLancamento(1, 15, conciliado);
        EXPECT_EQ(Texto("legenda"), legenda);
    }
}

TEST_F(FormularioLancamento, CodigoDeMovimentoPelaRegraDaContaOuDeTodasAsContas) {
    auto regra = [](const char* codigo, const char* descricao, uint16_t conta, uint16_t saida,
                    uint16_t entrada) {
        _REG_PROP_CONC_TESBAN_PS r{};
        std::strcpy(r.cCodigoMovimento, codigo);
        std::strcpy(r.cDescricaoMovimento, descricao);
        // A bank pointer of 0 makes the rule apply to every account; 15 limits it to BANCO ITAÚ.
        r.iPonteiroBanco = conta;
        r.iPosGradeContabil = saida;
        r.iPosGradeContabilEntrada = entrada;
        return r;
    };
    // The file's first record is its header.
    _REG_PROP_CONC_TESBAN_PS regras[] = {
        {},
        regra("TAR", "TARIFA (TODAS AS CONTAS)", 0, 3, 0),
        regra("TAR", "TARIFA BANCO ITA\xDA", 15, 0, 2),
        regra("DEP", "DEP\xD3SITO", 0, 0, 0),
    };
    std::unique_ptr<ITQCL_Mestre> mestre;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Mestre, &mestre), S_OK);
    ASSERT_EQ(mestre->Inicializa(kEmpresa, 1, 1), S_OK);
    // The rules are written before the program opens, so the form loads them when the company
    // starts.
    ASSERT_EQ(mestre->GravaPropTesBan(std::size(regras), regras), S_OK);

    struct Caso {
        QString conta, codigo, descricao, sinal;
    } casos[] = {
        {"1.1.01.003", "TAR", "TARIFA BANCO ITAÚ", "+"},
        {"1.1.01.001", "TAR", "TARIFA (TODAS AS CONTAS)", "-"},
        {"1.1.01.001", "DEP", "DEPÓSITO", "+"},
        {"1.1.01.001", "XYZ", "", ""},
    };
    AbreComo(1);
    auto* codigos = Campo<QComboBox>("codigoMovimento");
    // The code "TAR" belongs to two rules but is offered once.
    ASSERT_EQ(codigos->count(), 3);
    EXPECT_EQ(codigos->itemText(0), "TAR");
    EXPECT_EQ(codigos->itemText(1), "DEP");
    for (const Caso& c : casos) {
        Escreve("conta", c.conta);
        // "ANTES" and the opposite sign are set first. That proves the code replaces them rather
        // than leaving what was there.
        Escreve("descricaoMovimento", "ANTES");
        // For account 15 the rule of that account wins over the general one. It has an inflow
        // position, and the sign becomes "+". The general rule has an outflow position and gives
        // "-". DEP has neither position and gives "+". An unknown code clears the description and
        // its sign is not checked.
        Escreve("sinal", c.sinal == "+" ? "-" : "+");
        Escreve("codigoMovimento", c.codigo);
        EXPECT_EQ(Texto("descricaoMovimento"), c.descricao) << c.codigo.toStdString();
        if (!c.sinal.isEmpty()) {
            EXPECT_EQ(Texto("sinal"), c.sinal) << c.codigo.toStdString();
        }
    }
}

TEST_F(FormularioLancamento, EnterAvancaPeloFormularioOuGravaECancelarFechaAJanela) {
    struct Caso {
        bool enterAvanca;
        const char* campo;
        const char* focoDepois;  // null: the entry was saved
    } casos[] = {
        {true, "data", "codigoMovimento"},
        {true, "codigoMovimento", "descricaoMovimento"},
        {true, "sinal", "ok"},
        {true, "cancelar", "cancelar"},
        {true, "ok", nullptr},
        {false, "valor", nullptr},
    };
    size_t gravados = 0;
    for (const Caso& c : casos) {
        // The Enter preference is written to the user's registry before each opening, so every
        // case opens the program anew with its own setting.
        CRegistro preferencias;
        ASSERT_EQ(preferencias.Cria(HKEY_CURRENT_USER,
                                    std::string(kChaveVozerovire) + kChavePreferencias),
                  0);
        preferencias.GravaNumero(kValorEnterAvanca, c.enterAvanca ? 1 : 0);
        AbreComo(1);
        Preenche(Digitacao{});
        Campo(c.campo)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_NE(Janela(), nullptr);
        EXPECT_TRUE(Janela()->isVisible()) << c.campo;
        // Entries pile up on the same account across cases, so the expected count grows by one for
        // each case that saves.
        gravados += c.focoDepois == nullptr ? 1 : 0;
        EXPECT_EQ(NoServidor(1, 15).size(), gravados) << c.campo;
        // With the preference on, Enter moves to the next field: from the sign it goes to OK. On
        // OK it saves. On Cancelar it leaves focus and the window as they are. With the preference
        // off, Enter saves from any field. After each save, focus returns to the date.
        EXPECT_EQ(QApplication::focusWidget(), Campo(c.focoDepois ? c.focoDepois : "data"))
            << c.campo;
    }

    // "Cancelar" closes the program's window.
    QTest::mouseClick(Campo<QPushButton>("cancelar"), Qt::LeftButton);
    EXPECT_FALSE(Janela()->isVisible());
}
