/*
 * Tests CImportacaoDlg inside the main window of the demo company, driving its widgets by object
 * name as a person would and checking both what the dialog shows and what lands in the June 2010
 * statements. Helpers fill the choices, then wait for PreviaAtualizada before reading the preview
 * model, and click buttons with real mouse events. Executa runs the dialog modally and hands it to
 * a callback once it is shown. The fixture's apresentador records every message and answers the
 * dialog's questions from `respostas` in order. Quantidade and Historicos read the stored entries
 * back through Doc()->Extrato() to compare with the preview.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "client/razuda/app/perfil.h"
#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/formulario_lancamento.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "client/razuda/importacao/dialogo_importacao.h"
#include "client/razuda/importacao/modelo_previa.h"
#include "client/razuda/importacao/visualizador_texto.h"
#include "client/razuda/janela/comandos.h"
#include "client/razuda/janela/janela_principal.h"
#include "client/razuda/relatorios/dialogo_concilia.h"
#include "foundation/dates.h"
#include "foundation/text.h"
#include "suite/inicializacao.h"

namespace {

// These must match the layout combo's item texts exactly: Escolhe finds the layout with findText,
// and a text not in the list gives index -1 and fails there.
constexpr const char* kOfx = "OFX/OFC";
constexpr const char* kFebraban = "Febraban 240";
constexpr const char* kCsv = "Texto separado por ; (CSV)";
// The waits end long before this; it only keeps a broken run from hanging.
constexpr int kEsperaMaximaMs = 300000;

// The period Quantidade and Historicos read back, the same dates Escolhe types into the dialog, so
// the count covers exactly what an import accepted.
const uint16_t kInicioJunho = CodificaData(1, 6, 2010);
const uint16_t kFimJunho = CodificaData(30, 6, 2010);

// A missing name is recorded as a failure without stopping the test, and null is returned.
template <class T>
T* Filho(QWidget* dialogo, const char* nome) {
    T* w = dialogo->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// setText alone does not emit editingFinished in Qt, so it is emitted by hand to run the dialog's
// handling of a field being left, as Tab would.
void Define(QWidget* dialogo, const char* nome, const std::string& texto) {
    auto* campo = Filho<QLineEdit>(dialogo, nome);
    campo->setText(QString::fromStdString(texto));
    emit campo->editingFinished();
}

// The choices of an import of June 2010: the layout, the file, and the branch and account codes.
struct Escolha {
    std::string leiaute;
    std::string arquivo;
    std::string filial;
    std::string conta;
};

// Fills the dialog's choices and waits for the preview of them.
void Escolhe(CImportacaoDlg& dialogo, const Escolha& e) {
    // The spy is made before any change so that a preview triggered by any of the edits below is
    // counted.
    QSignalSpy previa(&dialogo, &CImportacaoDlg::PreviaAtualizada);
    auto* leiaute = Filho<QComboBox>(&dialogo, "leiaute");
    // findText gives -1 for an unknown text; the assert below then stops the helper rather than
    // going on with no layout chosen.
    leiaute->setCurrentIndex(leiaute->findText(QString::fromStdString(e.leiaute)));
    ASSERT_GE(leiaute->currentIndex(), 0) << e.leiaute;
    Define(&dialogo, "arquivo", e.arquivo);
    Define(&dialogo, "filial", e.filial);
    Define(&dialogo, "conta", e.conta);
    Define(&dialogo, "dataInicial", "01/06/2010");
    Define(&dialogo, "dataFinal", "30/06/2010");
    // qWaitFor runs the event loop, so the dialog's timer and preview work can proceed while the
    // test waits for at least one PreviaAtualizada.
    ASSERT_TRUE(QTest::qWaitFor([&] { return previa.count() > 0; }, kEsperaMaximaMs));
}

// A column of the preview, top to bottom.
QStringList ColunaDaPrevia(CImportacaoDlg& dialogo, int coluna) {
    // Reads the model rather than the view, so every row the model holds is read, including rows
    // scrolled out of sight.
    QAbstractItemModel* modelo = Filho<QTableView>(&dialogo, "previa")->model();
    QStringList textos;
    for (int linha = 0; linha < modelo->rowCount(); ++linha) {
        textos << modelo->index(linha, coluna).data().toString();
    }
    return textos;
}

// A real mouse click, so the button's clicked signal fires as it would for a person.
void Clica(CImportacaoDlg& dialogo, const char* botao) {
    QTest::mouseClick(Filho<QPushButton>(&dialogo, botao), Qt::LeftButton);
}

// A ";"-separated statement of `linhas` credits of June 2010 after a heading line, each with a
// document of its own.
std::string CsvGrande(int linhas) {
    // Traced for i = 1: "02/06/2010;1;C;2,01;DEPOSITO 1". The day i % 30 + 1 stays within 1 to 30,
    // so every line falls in June, and the document number i differs on each line.
    std::string texto = "data;documento;sinal;valor;histórico\n";
    char linha[96];
    for (int i = 1; i <= linhas; ++i) {
        std::snprintf(linha, sizeof linha, "%02d/06/2010;%d;C;%d,%02d;DEPOSITO %d\n", i % 30 + 1, i,
                      i % 1000 + 1, i % 100, i);
        texto += linha;
    }
    return texto;
}

}  // namespace

// Fixture for tests that open the demo company in the main window and use the import dialog there.
class DialogoImportacao : public JanelaRazuda {
  protected:
    void AbreEmpresa() {
        Abre({"-EEmpresa Demonstração", "-U1"});
        ASSERT_NE(Janela(), nullptr);
    }

    // A copy of a sample in the test's folder (the errors file is written beside the file).
    std::string Copia(const std::string& exemplo) {
        // The copy lives in the test folder, so the errors file written beside it lands there too;
        // overwrite_existing lets a sample be copied again.
        const std::string copia = hives.Pasta().Em(exemplo);
        std::filesystem::copy_file(Exemplo(exemplo), copia,
                                   std::filesystem::copy_options::overwrite_existing);
        return copia;
    }

    // Entries of June 2010 in a statement.
    int32_t Quantidade(uint16_t filial, uint16_t conta) {
        // Starts at -1 so that a failed query shows as -1 and not as an empty statement.
        int32_t quantidade = -1;
        EXPECT_EQ(Doc()->Extrato()->BuscaQuantidadeMovimento(filial, conta, kInicioJunho, kFimJunho,
                                                             &quantidade),
                  S_OK);
        return quantidade;
    }

    // The descriptions of the June entries of a statement (Windows-1252, as stored).
    std::vector<std::string> Historicos(uint16_t filial, uint16_t conta) {
        // Three steps: count the June entries, fetch their positions, then fetch the records at
        // those positions, with both vectors sized to the count.
        int32_t quantidade = Quantidade(filial, conta);
        std::vector<int32_t> posicoes(static_cast<size_t>(quantidade));
        std::vector<tagREGEXT_BANPS> lancamentos(posicoes.size());
        EXPECT_EQ(Doc()->Extrato()->BuscaApenasPonteirosMovimento(
                      filial, conta, kInicioJunho, kFimJunho, quantidade, posicoes.data()),
                  S_OK);
        EXPECT_EQ(Doc()->Extrato()->BuscaRegistrosMovimento(filial, conta, quantidade,
                                                            posicoes.data(), lancamentos.data()),
                  S_OK);
        std::vector<std::string> historicos;
        for (const tagREGEXT_BANPS& l : lancamentos) {
            // strnlen bounded by the field size takes the text even when it fills the whole array
            // with no terminator.
            historicos.emplace_back(l.cHistBco, strnlen(l.cHistBco, sizeof l.cHistBco));
        }
        return historicos;
    }

    // Runs the dialog modally, as the main window does; `acao` acts on it once it is shown.
    // Whether an import left entries written.
    bool Executa(const std::function<void(CImportacaoDlg&)>& acao) {
        // The callback is registered before exec because exec blocks until the dialog closes;
        // `acao` has to end with something that closes it.
        CImportacaoDlg dialogo(Doc(), Janela());
        NoProximoDialogo([&](QDialog*) { acao(dialogo); });
        dialogo.exec();
        return dialogo.ImportouLancamentos();
    }

    // Matches whole messages only, so the expected text must include every line of the message
    // box.
    bool Mostrou(const std::string& texto) const {
        return std::find(apresentador.mensagens.begin(), apresentador.mensagens.end(), texto) !=
               apresentador.mensagens.end();
    }
};

// Each sample goes into the statement it names, and the number of preview lines marked "A
// importar" must equal the number of entries stored afterwards.
TEST_F(DialogoImportacao, ImportaCadaExemploNoSeuExtrato) {
    AbreEmpresa();
    struct Caso {
        Escolha escolha;
        uint16_t filial;
        uint16_t conta;
        int32_t importados;
        std::string mensagem;  // the closing message
        bool avisaCabecalho;   // the layout leaves out header lines
    } casos[] = {
        {{kOfx, "extrato-exemplo.ofx", "1", "1.1.01.001"},
         1,
         3,
         12,
         "Importação concluída com sucesso.\n\nTransações lidas: 12; importadas: 12; recusadas: "
         "0 (duplicadas: 0); desconsideradas (saldos): 0",
         false},
        {{kFebraban, "extrato-exemplo-febraban240.ret", "", ""},
         1,
         15,
         9,
         "Ocorreram erros na importação.\n\nLinhas lidas: 17; importadas: 9; recusadas: 2 "
         "(duplicadas: 0); desconsideradas (saldos): 0\nRecusas por motivo: Conta bancária não "
         "cadastrada: 2\n\nDeseja visualizar o arquivo de erros?",
         false},
        {{kCsv, "extrato-exemplo.csv", "20", "1.1.01.002"},
         2,
         4,
         11,
         "Importação concluída com sucesso.\n\nLinhas lidas: 13; importadas: 11; recusadas: 0 "
         "(duplicadas: 0); desconsideradas (saldos): 2",
         true},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.escolha.arquivo);
        c.escolha.arquivo = Copia(c.escolha.arquivo);
        apresentador.mensagens.clear();
        // IDOK answers the first question asked; IDNO declines to open the errors file when the
        // closing message offers it.
        apresentador.respostas = {IDOK, IDNO};
        const bool importou = Executa([&](CImportacaoDlg& d) {
            Escolhe(d, c.escolha);
            EXPECT_EQ(ColunaDaPrevia(d, ModeloPrevia::Situacao).count(QStringLiteral("A importar")),
                      c.importados);
            // Only the text layout is captured, giving a single picture of a preview.
            if (c.escolha.leiaute == kCsv) {
                Captura(&d, "importacao_previa_csv");
            }
            Clica(d, "ok");
        });
        EXPECT_TRUE(importou);
        EXPECT_EQ(Quantidade(c.filial, c.conta), c.importados);
        // The closing message counts what was read, imported and refused; only a text layout
        // that leaves out header or footer lines says so before the import.
        EXPECT_TRUE(Mostrou(c.mensagem)) << apresentador.mensagens.back();
        // This box is built from the expected text only for a picture; it is not the box the
        // dialog showed.
        if (c.escolha.leiaute == kCsv) {
            QMessageBox caixa(QMessageBox::Information, QStringLiteral("Importação"),
                              QString::fromStdString(c.mensagem), QMessageBox::Ok, Janela());
            caixa.show();
            Captura(&caixa, "importacao_mensagem_final");
        }
        // Only the CSV case expects the warning that one heading line and no footer lines will be
        // skipped.
        EXPECT_EQ(Mostrou("A importação vai desconsiderar 1 linha(s) de Cabeçalho e 0 linha(s) de "
                          "Rodapé."),
                  c.avisaCabecalho);
    }
}

// The tree keeps the month the user chose through an import (into another account) and F5, and
// the grid and the form show that month again.
TEST_F(DialogoImportacao, ArvoreMantemOMesEscolhidoDepoisDaImportacaoEDoF5) {
    // ImportaExemplos fills the statements first, so the June node of branch 1, account 3 has rows
    // in the grid.
    ImportaExemplos();
    AbreEmpresa();
    CRAZUDAView* arvore = Janela()->Arvore();
    const QString junho = QStringLiteral("06/10");
    QTreeWidgetItem* mes = arvore->NoDoMes(1, 3, junho);
    ASSERT_NE(mes, nullptr);
    arvore->setCurrentItem(mes);
    const int linhas = Janela()->Grade()->model()->rowCount();
    ASSERT_GT(linhas, 0);
    // Checks, after each step, that the same month node is selected with every ancestor expanded,
    // the grid has the same row count, the document still points at branch 1, account 3, and the
    // form is in inclusion mode.
    const auto mantem = [&](const char* depois) {
        SCOPED_TRACE(depois);
        QTreeWidgetItem* atual = arvore->currentItem();
        ASSERT_NE(atual, nullptr);
        EXPECT_EQ(atual, arvore->NoDoMes(1, 3, junho));
        for (QTreeWidgetItem* p = atual->parent(); p; p = p->parent()) {
            EXPECT_TRUE(p->isExpanded()) << p->text(0).toStdString();
        }
        EXPECT_EQ(Janela()->Grade()->model()->rowCount(), linhas);
        EXPECT_EQ(Doc()->FilialAtual(), 1);
        EXPECT_EQ(Doc()->ContaAtual(), 3);
        EXPECT_TRUE(Doc()->EmInclusao());
    };

    // F5 comes first, then the import.
    Janela()->Acao(comando::kAtualizar)->trigger();
    mantem("F5");

    // The one deposit goes into another statement (branch 2, account 4), so the grid showing
    // branch 1, account 3 should not change.
    const std::string csv = hives.Pasta().Em("um-deposito.csv");
    GravaArquivo(csv, "data;documento;sinal;valor;histórico\n15/06/2010;901;C;10,00;DEPOSITO\n");
    apresentador.respostas = {IDOK};
    // The dialog is opened by the main window's command here, so it arrives as a QDialog and is
    // cast to check its type.
    NoProximoDialogo([&](QDialog* aberto) {
        auto* d = qobject_cast<CImportacaoDlg*>(aberto);
        ASSERT_NE(d, nullptr);
        Escolhe(*d, {kCsv, csv, "20", "1.1.01.002"});
        Clica(*d, "ok");
    });
    Janela()->Acao(comando::kImportar)->trigger();
    // 12 = the 11 sample entries ImportaExemplos left in this statement plus the one deposit.
    EXPECT_EQ(Quantidade(2, 4), 12);
    mantem("importação");
    Captura(Janela(), "arvore_depois_da_importacao");
}

// The same statement, written in UTF-8 and in Windows-1252, must give the same preview
// descriptions and store the same text.
TEST_F(DialogoImportacao, ArquivoUtf8OuWindows1252ImportaIgual) {
    AbreEmpresa();
    const std::string utf8 = Copia("extrato-exemplo.csv");
    const std::string cp1252 = hives.Pasta().Em("extrato-1252.csv");
    GravaArquivo(cp1252, Utf8ParaCp1252(LeArquivo(utf8)));
    QStringList historicosUtf8;
    const bool importou = Executa([&](CImportacaoDlg& d) {
        Escolhe(d, {kCsv, utf8, "20", "1.1.01.002"});
        historicosUtf8 = ColunaDaPrevia(d, ModeloPrevia::Historico);
        // A second choice in the same dialog: Escolhe makes a new spy, so it waits for the preview
        // of the new file.
        Escolhe(d, {kCsv, cp1252, "20", "1.1.01.002"});
        EXPECT_EQ(ColunaDaPrevia(d, ModeloPrevia::Historico), historicosUtf8);
        Clica(d, "ok");
    });
    EXPECT_TRUE(importou);
    EXPECT_TRUE(historicosUtf8.contains(QStringLiteral("DEPÓSITO EM DINHEIRO")));
    const std::vector<std::string> gravados = Historicos(2, 4);
    // Entries are stored in Windows-1252, so the expected description is converted before
    // counting; four stored entries carry it.
    EXPECT_EQ(std::count(gravados.begin(), gravados.end(), Utf8ParaCp1252("DEPÓSITO EM DINHEIRO")),
              4);
}

// An OFX file read with the CSV layout: every preview line is refused for an invalid date, nothing
// is stored, and IDYES asks to see the errors file.
TEST_F(DialogoImportacao, LeiauteErradoMostraRecusasNaPreviaENadaImporta) {
    AbreEmpresa();
    apresentador.respostas = {IDOK, IDYES};
    const std::string ofx = Copia("extrato-exemplo.ofx");
    const bool importou = Executa([&](CImportacaoDlg& d) {
        Escolhe(d, {kCsv, ofx, "1", "1.1.01.001"});
        const QStringList situacoes = ColunaDaPrevia(d, ModeloPrevia::Situacao);
        ASSERT_FALSE(situacoes.isEmpty());
        for (const QString& s : situacoes) {
            EXPECT_TRUE(s.startsWith(QStringLiteral("Recusada: Data inválida"))) << s.toStdString();
        }
        EXPECT_TRUE(
            Filho<QLabel>(&d, "resumoPrevia")->text().contains(QStringLiteral("Recusadas")));
        Captura(&d, "importacao_leiaute_errado");
        Clica(d, "ok");
    });
    EXPECT_FALSE(importou);
    EXPECT_EQ(Quantidade(1, 3), 0);
    // The person asked to see the errors file: it opens in the viewer.
    auto* visualizador = Janela()->findChild<VisualizadorTexto*>();
    ASSERT_NE(visualizador, nullptr);
    EXPECT_TRUE(visualizador->Texto().contains(QStringLiteral("Data inválida")));
    visualizador->close();
}

// After ImportaExemplos, this statement already holds the sample's 11 entries. With the check on,
// all 11 lines are refused as duplicates and the count stays 11; with it off, all 11 are added
// again, giving 22.
TEST_F(DialogoImportacao, ReimportacaoSegueAVerificacaoDeDuplicidade) {
    ImportaExemplos();
    AbreEmpresa();
    const std::string csv = Copia("extrato-exemplo.csv");
    struct Caso {
        bool verificar;
        int32_t depois;
    } casos[] = {{true, 11}, {false, 22}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.verificar);
        apresentador.respostas = {IDOK, IDNO};
        Executa([&](CImportacaoDlg& d) {
            if (!c.verificar) {
                // Turning the check off unchecks the field boxes and disables them.
                Filho<QCheckBox>(&d, "verificar")->click();
                EXPECT_FALSE(Filho<QCheckBox>(&d, "duplicidadeData")->isChecked());
                EXPECT_FALSE(Filho<QCheckBox>(&d, "duplicidadeSinal")->isEnabled());
            }
            Escolhe(d, {kCsv, csv, "20", "1.1.01.002"});
            const QStringList situacoes = ColunaDaPrevia(d, ModeloPrevia::Situacao);
            EXPECT_EQ(situacoes.filter(QStringLiteral("Recusada: Lançamento Duplicado")).size(),
                      c.verificar ? 11 : 0);
            Clica(d, "ok");
        });
        EXPECT_EQ(Quantidade(2, 4), c.depois);
    }
    // Only the run with the check on refuses lines, so the errors file holds 11 duplicate reasons
    // whether the second run rewrites it or adds nothing to it.
    const std::string erros = LeArquivo(hives.Pasta().Em("ArqErros.txt"));
    size_t duplicados = 0;
    for (size_t p = 0;
         (p = erros.find(Utf8ParaCp1252("Lançamento Duplicado"), p)) != std::string::npos; ++p) {
        ++duplicados;
    }
    EXPECT_EQ(duplicados, 11u);
}

// With 20,000 lines the import is still running after its first progress report, when it is
// cancelled. The entries written so far must then be removed, the dialog must stay open, and no
// errors file may be written.
TEST_F(DialogoImportacao, CancelarNoMeioDeixaOExtratoComoEstava) {
    ImportaExemplos();
    AbreEmpresa();
    // A folder of its own, so the check for ArqErros.txt below cannot see one left by another
    // test.
    std::filesystem::create_directories(hives.Pasta().Em("grande"));
    const std::string arquivo = hives.Pasta().Em("grande/junho.csv");
    GravaArquivo(arquivo, CsvGrande(20000));
    const int32_t antes = Quantidade(2, 4);

    // Shown without exec, so the test keeps control while the import runs on its thread and can
    // wait with qWaitFor.
    CImportacaoDlg d(Doc(), Janela());
    d.show();
    Escolhe(d, {kCsv, arquivo, "20", "1.1.01.002"});
    int32_t noCancelamento = -1;
    // On the first report with lines done, the guard on noCancelamento < 0 records the count once,
    // which shows entries were already written, and then presses "Cancelar" once.
    QObject::connect(&d, &CImportacaoDlg::ProgressoImportacao, &d, [&](uint64_t feitas, uint64_t) {
        if (feitas > 0 && noCancelamento < 0) {
            noCancelamento = Quantidade(2, 4);
            Clica(d, "cancelar");
        }
    });
    Clica(d, "ok");
    const std::string cancelada = "A importação foi cancelada.";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // rfind with position 0 tests that the last message starts with the cancellation text.
            return !apresentador.mensagens.empty() &&
                   apresentador.mensagens.back().rfind(cancelada, 0) == 0;
        },
        kEsperaMaximaMs));
    EXPECT_GT(noCancelamento, antes);
    EXPECT_EQ(Quantidade(2, 4), antes);
    EXPECT_FALSE(d.ImportouLancamentos());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(Filho<QPushButton>(&d, "ok")->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("grande/ArqErros.txt")));
    EXPECT_FALSE(Mostrou("Importação concluída com sucesso."));
}

// Each case starts from valid choices in a new dialog, spoils one of them, and expects OK to show
// exactly that case's message, put the focus on its field and keep the dialog open.
TEST_F(DialogoImportacao, ValidacaoMostraAMensagemEPoeOFocoNoCampo) {
    AbreEmpresa();
    const std::string csv = Copia("extrato-exemplo.csv");
    struct Caso {
        std::function<void(CImportacaoDlg&)> muda;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {[](CImportacaoDlg& d) { Filho<QComboBox>(&d, "leiaute")->setCurrentIndex(-1); },
         "Selecione o leiaute de importação.", "leiaute"},
        {[](CImportacaoDlg& d) { Define(&d, "filial", "99"); },
         "Filial inválida. Informe uma filial cadastrada.", "filial"},
        {[](CImportacaoDlg& d) { Define(&d, "conta", ""); }, "Informe a conta bancária.", "conta"},
        {[](CImportacaoDlg& d) { Define(&d, "conta", "1.1.02.001"); },
         "Conta inválida. Informe uma conta bancária cadastrada.", "conta"},
        {[](CImportacaoDlg& d) { Define(&d, "dataInicial", "31/02/2010"); },
         "Data inicial inválida. Informe uma data inicial válida.", "dataInicial"},
        {[](CImportacaoDlg& d) { Define(&d, "dataFinal", ""); },
         "Data final inválida. Informe uma data final válida.", "dataFinal"},
        {[](CImportacaoDlg& d) { Define(&d, "dataInicial", "01/07/2010"); },
         "A data inicial é maior que a data final.", "dataInicial"},
        {[](CImportacaoDlg& d) { Define(&d, "dataInicial", "31/12/2009"); },
         "A data inicial está fora do período de trabalho da empresa.", "dataInicial"},
        {[](CImportacaoDlg& d) { Define(&d, "dataFinal", "01/01/2011"); },
         "A data final está fora do período de trabalho da empresa.", "dataFinal"},
        {[](CImportacaoDlg& d) { Define(&d, "arquivo", ""); }, "Informe o arquivo a ser importado.",
         "arquivo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        CImportacaoDlg d(Doc(), Janela());
        d.show();
        Escolhe(d, {kCsv, csv, "20", "1.1.01.002"});
        c.muda(d);
        // Cleared after Escolhe so that only what OK shows is counted.
        apresentador.mensagens.clear();
        Clica(d, "ok");
        ASSERT_EQ(apresentador.mensagens.size(), 1u);
        EXPECT_EQ(apresentador.mensagens[0], c.mensagem);
        ASSERT_NE(d.focusWidget(), nullptr);
        EXPECT_EQ(d.focusWidget()->objectName().toStdString(), c.foco);
        EXPECT_TRUE(d.isVisible());
    }
    // No failed OK wrote anything into the statement.
    EXPECT_EQ(Quantidade(2, 4), 0);
}

// A date that does not exist is refused as the field is left, with the message OK would give;
// leaving it for "Cancelar" asks nothing.
TEST_F(DialogoImportacao, DataInexistenteRecusadaAoSairDoCampo) {
    AbreEmpresa();
    CImportacaoDlg d(Doc(), Janela());
    d.show();
    QApplication::setActiveWindow(&d);
    auto* inicial = Filho<QLineEdit>(&d, "dataInicial");
    inicial->setFocus();
    inicial->setText(QStringLiteral("31/06/2010"));
    apresentador.mensagens.clear();
    // Tab out of a date that does not exist shows the message and keeps the focus in the field.
    QTest::keyClick(inicial, Qt::Key_Tab);
    ASSERT_EQ(apresentador.mensagens.size(), 1u);
    EXPECT_EQ(apresentador.mensagens[0], "Data inicial inválida. Informe uma data inicial válida.");
    EXPECT_EQ(QApplication::focusWidget(), inicial);

    apresentador.mensagens.clear();
    // Moving the focus to "Cancelar" must ask nothing, so a person can close the dialog with a bad
    // date typed.
    Filho<QPushButton>(&d, "cancelar")->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(apresentador.mensagens.empty());
    inicial->setText(QStringLiteral("30/06/2010"));
    inicial->setFocus();
    QTest::keyClick(inicial, Qt::Key_Tab);
    EXPECT_TRUE(apresentador.mensagens.empty());
    EXPECT_NE(QApplication::focusWidget(), inicial);
}

// Choosing the Febraban 240 layout clears and disables the account, an empty branch is shown as
// all branches, and going back to CSV enables the account again.
TEST_F(DialogoImportacao, FebrabanDispensaAContaEAceitaTodasAsFiliais) {
    AbreEmpresa();
    CImportacaoDlg d(Doc(), Janela());
    d.show();
    Define(&d, "conta", "1.1.01.002");
    auto* leiaute = Filho<QComboBox>(&d, "leiaute");
    leiaute->setCurrentIndex(leiaute->findText(QString::fromUtf8(kFebraban)));
    EXPECT_FALSE(Filho<QLineEdit>(&d, "conta")->isEnabled());
    EXPECT_TRUE(Filho<QLineEdit>(&d, "conta")->text().isEmpty());
    Define(&d, "filial", "");
    EXPECT_TRUE(Filho<QLabel>(&d, "nomeFilial")->text().startsWith(QStringLiteral("Todas")));
    leiaute->setCurrentIndex(leiaute->findText(QString::fromUtf8(kCsv)));
    EXPECT_TRUE(Filho<QLineEdit>(&d, "conta")->isEnabled());
}

// "Procurar..." opens in the folder stored under Importacao/Pasta, with a filter offering OFX and
// RET files, and afterwards stores the folder of the chosen file: here the "junho" subfolder.
TEST_F(DialogoImportacao, ProcurarComecaNaUltimaPastaEGuardaAEscolhida) {
    AbreEmpresa();
    const std::string pasta = hives.Pasta().Em("extratos");
    std::filesystem::create_directories(pasta + "/junho");
    const std::string ofx = pasta + "/junho/banco.ofx";
    std::filesystem::copy_file(Exemplo("extrato-exemplo.ofx"), ofx);
    PerfilAplicacao::GravaTexto("Importacao", "Pasta", pasta);
    CImportacaoDlg d(Doc(), Janela());
    d.show();
    NoProximoDialogo([&](QDialog* aberto) {
        auto* arquivos = qobject_cast<QFileDialog*>(aberto);
        ASSERT_NE(arquivos, nullptr);
        EXPECT_EQ(arquivos->directory().absolutePath().toStdString(), pasta);
        EXPECT_TRUE(arquivos->nameFilters().constFirst().contains(QStringLiteral("*.ofx")));
        EXPECT_TRUE(arquivos->nameFilters().constFirst().contains(QStringLiteral("*.ret")));
        // The dialog reads its folders on a thread of its own: the choice holds once it has.
        const QStringList escolha{QString::fromStdString(ofx)};
        // The name goes into the name field itself: selectFile leaves a field that has the focus
        // as it is.
        auto* nome = arquivos->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        nome->setText(escolha.front());
        EXPECT_TRUE(QTest::qWaitFor([&] { return arquivos->selectedFiles() == escolha; }, 10000))
            << arquivos->selectedFiles().join(',').toStdString();
        static_cast<QDialog*>(arquivos)->accept();
        // Still visible means the file dialog refused the choice; it is rejected so that Clica
        // returns and the checks below report.
        if (arquivos->isVisible()) {
            ADD_FAILURE() << "o diálogo de arquivos não aceitou a escolha";
            arquivos->reject();
        }
    });
    Clica(d, "procurar");
    EXPECT_EQ(Filho<QLineEdit>(&d, "arquivo")->text().toStdString(), ofx);
    EXPECT_EQ(PerfilAplicacao::LeTexto("Importacao", "Pasta"), pasta + "/junho");
}

// The Enter-advances preference is written before the company is opened; TestarEnter confirms the
// document has picked it up.
TEST_F(DialogoImportacao, EnterComAvancoLigadoCancelaOuProcuraNosSeusBotoes) {
    CRegistro preferencias;
    ASSERT_EQ(
        preferencias.Cria(HKEY_CURRENT_USER, std::string(kChaveVozerovire) + kChavePreferencias),
        0);
    preferencias.GravaNumero(kValorEnterAvanca, 1);
    AbreEmpresa();
    ASSERT_TRUE(Doc()->TestarEnter());
    CImportacaoDlg d(Doc(), Janela());
    d.show();
    QApplication::setActiveWindow(&d);
    // The focus is given with a Tab reason, then Return is pressed on that widget.
    const auto enterEm = [&d](const char* nome) {
        QWidget* campo = Filho<QWidget>(&d, nome);
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(campo, Qt::Key_Return);
    };

    // In a field Enter moves the focus on.
    enterEm("arquivo");
    EXPECT_EQ(d.focusWidget(), Filho<QPushButton>(&d, "procurar"));

    // On "Procurar..." Enter opens the file dialog.
    bool procurou = false;
    NoProximoDialogo([&](QDialog* aberto) {
        procurou = qobject_cast<QFileDialog*>(aberto) != nullptr;
        aberto->reject();
    });
    enterEm("procurar");
    EXPECT_TRUE(QTest::qWaitFor([&] { return procurou; }, 5000));
    EXPECT_TRUE(d.isVisible());

    // On "Cancelar" Enter closes the dialog, importing nothing.
    enterEm("cancelar");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// The demo company with its bank account 1.1.01.003 (BANCO ITAÚ) made a synthetic account.
class ContaSintetica : public DialogoImportacao {
  protected:
    // The company file is read, the account's type is changed from "A" to "S" by replacing text,
    // and the copy is written to the test folder. If the text is not found, the failure is
    // recorded and the file is copied unchanged.
    std::string Cadastro() override {
        std::ifstream demo(Exemplo("empresa-demo.json"));
        std::string texto((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
        const std::string analitica = "\"nome\": \"BANCO ITAÚ\", \"tipo\": \"A\"";
        const size_t onde = texto.find(analitica);
        EXPECT_NE(onde, std::string::npos);
        if (onde != std::string::npos) {
            texto.replace(onde, analitica.size(), "\"nome\": \"BANCO ITAÚ\", \"tipo\": \"S\"");
        }
        const std::string copia = hives.Pasta().Em("empresa-sintetica.json");
        std::ofstream(copia) << texto;
        return copia;
    }
};

TEST_F(ContaSintetica, ImportacaoERelatorioPedemContaAnaliticaOFormularioAceitaSintetica) {
    AbreEmpresa();
    const QString itau = QStringLiteral("1.1.01.003");
    CImportacaoDlg importacao(Doc(), Janela());
    auto* contaImportacao = Filho<CampoConta>(&importacao, "conta");
    contaImportacao->setText(itau);
    EXPECT_EQ(contaImportacao->Conta(), 0);
    contaImportacao->setText(QStringLiteral("1.1.01.001"));
    EXPECT_EQ(contaImportacao->Conta(), 3);

    CConciliaDlg relatorio(Doc(), RelatorioDaConta::Conciliacao, Janela());
    auto* contaRelatorio = relatorio.findChild<CampoConta*>();
    ASSERT_NE(contaRelatorio, nullptr);
    contaRelatorio->setText(itau);
    EXPECT_EQ(contaRelatorio->Conta(), 0);

    auto* contaFormulario = Janela()->Formulario()->findChild<CampoConta*>();
    ASSERT_NE(contaFormulario, nullptr);
    contaFormulario->setText(itau);
    EXPECT_EQ(contaFormulario->Conta(), 15);
}

// Measures a 100,000-line import from the dialog and by `conciliacao importar` (run by hand:
// --gtest_also_run_disabled_tests --gtest_filter=*Desempenho*).
TEST_F(DialogoImportacao, DISABLED_Desempenho100000Linhas) {
    AbreEmpresa();
    const std::string arquivo = hives.Pasta().Em("cem-mil.csv");
    GravaArquivo(arquivo, CsvGrande(100000));
    using Relogio = std::chrono::steady_clock;
    Relogio::time_point inicio;
    Relogio::time_point fim;
    Executa([&](CImportacaoDlg& d) {
        Escolhe(d, {kCsv, arquivo, "20", "1.1.01.002"});
        // Connected before OK so the time is taken when the dialog accepts after the import ends.
        QObject::connect(&d, &QDialog::accepted, &d, [&] { fim = Relogio::now(); });
        inicio = Relogio::now();
        Clica(d, "ok");
    });
    EXPECT_EQ(Quantidade(2, 4), 100000);
    const auto dialogo = std::chrono::duration<double>(fim - inicio).count();

    const auto antes = Relogio::now();
    // The command-line run imports the same file into branch 1, account 3, which the dialog run
    // left alone, so both runs start from an empty June statement.
    const SaidaPrograma s =
        ExecutaPrograma(CONCILIACAO_PATH, {"importar", "--empresa", kEmpresa, "--leiaute", kCsv,
                                           "--arquivo", arquivo, "--inicio", "01/06/2010", "--fim",
                                           "30/06/2010", "--filial", "1", "--conta", "3"});
    const auto linhaDeComando = std::chrono::duration<double>(Relogio::now() - antes).count();
    EXPECT_EQ(s.codigo, 0) << s.texto;
    EXPECT_EQ(Quantidade(1, 3), 100000);
    // The ratio above 1 means the dialog took longer than the command line.
    std::printf("diálogo: %.2f s; conciliacao importar: %.2f s; razão %.2f\n", dialogo,
                linhaDeComando, dialogo / linhaDeComando);
}
