/*
 * Exercises the error helpers through in-memory doubles. The event sink and the message presenter
 * are replaced by recorders that install themselves in their constructor and restore the defaults
 * in their destructor, so each test sees only what its own code produced. Server instantiation is
 * driven by a callback playing the server, so each test can script failures and count attempts
 * with a short or zero pause. The launcher tests run real processes in a temporary folder, and the
 * profiler test replaces CTimer's clock with a counter that the test advances by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/errors.h"
#include "foundation/test_support.h"

namespace {

struct Evento {
    uint16_t tipo;
    uint32_t id;
    std::string texto;
    std::string detalhes;
};

// Replaces syslog for its lifetime; passing nullptr on destruction puts the syslog sink back.
class EventosGravados : public IRegistroEventos {
  public:
    EventosGravados() { DefineRegistroEventos(this); }
    ~EventosGravados() override { DefineRegistroEventos(nullptr); }
    void Registra(uint16_t tipo, uint32_t id, const std::string& texto,
                  const std::string& detalhes) override {
        eventos.push_back({tipo, id, texto, detalhes});
    }
    std::vector<Evento> eventos;
};

// Records each box's text and answers OK, as if the user had clicked it.
class CaixasGravadas : public IApresentador {
  public:
    CaixasGravadas() { DefineApresentador(this); }
    ~CaixasGravadas() override { DefineApresentador(nullptr); }
    int Mostra(const std::string& texto, const std::string&, uint32_t, bool) override {
        textos.push_back(texto);
        return IDOK;
    }
    std::vector<std::string> textos;
};

// Parsed once from braced text; the round-trip test checks that it prints back unchanged.
const CLSID kClasse = *GuidDeTexto("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");

TEST(Guid, TextoIdaEVolta) {
    EXPECT_EQ(TextoGuid(kClasse), "{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    // Bare, lower-case text parses to the same identifier, while a non-hex digit or a wrong length
    // gives no value.
    EXPECT_EQ(GuidDeTexto("12345678-9abc-def0-1234-56789abcdef0"), kClasse);
    EXPECT_FALSE(GuidDeTexto("{12345678-9ABC-DEF0-1234-56789ABCDEFX}"));
    EXPECT_FALSE(GuidDeTexto("12345678"));
}

TEST(InstanciaServidor, AguardaServidorQueRespondeNaTerceiraTentativa) {
    EventosGravados log;
    int tentativas = 0;
    // The callback fails twice with server unavailable and succeeds on the third call; with
    // kInstanciaAguarda each failure is retried after the 5 ms pause.
    const HRESULT hr = InstanciaServidor(
        kClasse, [&](bool) { return ++tentativas < 3 ? RPC_S_SERVER_UNAVAILABLE_HR : S_OK; },
        kInstanciaRegistraEvento | kInstanciaAguarda, std::chrono::milliseconds(5));
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(tentativas, 3);
    // Only the first failure is reported, as a warning whose identifier is the HRESULT's bits.
    ASSERT_EQ(log.eventos.size(), 1u);
    EXPECT_EQ(log.eventos[0].tipo, EVENTLOG_WARNING_TYPE);
    EXPECT_EQ(log.eventos[0].id, 0x800706BAu);
    EXPECT_EQ(log.eventos[0].texto, "\n\nA primeira tentativa de instanciar o servidor falhou");
    EXPECT_NE(log.eventos[0].detalhes.find("HR: 0x800706BA ("), std::string::npos);
    EXPECT_NE(log.eventos[0].detalhes.find("CLSID: {12345678-9ABC-DEF0-1234-56789ABCDEF0}"),
              std::string::npos);
    EXPECT_NE(log.eventos[0].detalhes.find("Programa: /"), std::string::npos);
}

TEST(InstanciaServidor, SemEsperaFazUmaTentativaMaisARepeticaoSemAutenticacao) {
    EventosGravados log;
    std::vector<bool> chamadas;
    const HRESULT hr = InstanciaServidor(
        kClasse,
        [&](bool comAutenticacao) {
            // Records the flag of each call: the first try asks for authentication and the single
            // repeat does not.
            chamadas.push_back(comAutenticacao);
            return comAutenticacao ? E_INVALIDARG : RPC_S_SERVER_UNAVAILABLE_HR;
        },
        kInstanciaRegistraEvento, std::chrono::milliseconds(5));
    // Without waiting, the result is the last attempt's, and the failure is logged as an error.
    EXPECT_EQ(hr, RPC_S_SERVER_UNAVAILABLE_HR);
    EXPECT_EQ(chamadas, (std::vector<bool>{true, false}));
    ASSERT_EQ(log.eventos.size(), 1u);
    EXPECT_EQ(log.eventos[0].tipo, EVENTLOG_ERROR_TYPE);
    EXPECT_EQ(log.eventos[0].texto, "\n\nErro instanciando servidor");
}

TEST(InstanciaServidor, DesisteDepoisDe500TentativasEOutrosErrosNaoEsperam) {
    EventosGravados log;
    int tentativas = 0;
    EXPECT_EQ(InstanciaServidor(
                  kClasse,
                  [&](bool) {
                      ++tentativas;
                      return RPC_S_SERVER_UNAVAILABLE_HR;
                  },
                  kInstanciaRegistraEvento | kInstanciaAguarda, std::chrono::milliseconds(0)),
              RPC_S_SERVER_UNAVAILABLE_HR);
    // The waiting loop stops at 500 attempts and records two events over them.
    EXPECT_EQ(tentativas, 500);
    EXPECT_EQ(log.eventos.size(), 2u);

    tentativas = 0;
    log.eventos.clear();
    EXPECT_EQ(InstanciaServidor(
                  kClasse,
                  [&](bool) {
                      ++tentativas;
                      return E_ACCESSDENIED;
                  },
                  kInstanciaAguarda, std::chrono::milliseconds(0)),
              E_ACCESSDENIED);
    // Another error ends the attempts at once, and without kInstanciaRegistraEvento nothing is
    // logged.
    EXPECT_EQ(tentativas, 1);
    EXPECT_TRUE(log.eventos.empty());
}

TEST(ExecutaPrograma, SeparaPalavrasRespeitandoAspas) {
    // Quotes group words that contain spaces and are removed; a run of spaces separates only once.
    EXPECT_EQ(SeparaLinhaComando("NOTEPAD.EXE \"/tmp/com espaço/ArqErros.txt\"  -x"),
              (std::vector<std::string>{"NOTEPAD.EXE", "/tmp/com espaço/ArqErros.txt", "-x"}));
    // A pair of quotes gives an empty word, while blanks alone give no words.
    EXPECT_EQ(SeparaLinhaComando("a \"\" b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SeparaLinhaComando("   ").empty());
}

// The words go to the program as they stand: a shell would end the command at the `;` and touch
// would make "rodou" instead of the file named by the whole word.
TEST(ExecutaPrograma, IniciaSemShell) {
    PastaTemporaria pasta;
    CaixasGravadas caixas;
    const std::string marca = pasta.Em("rodou;x");
    EXPECT_EQ(ExecutaPrograma("touch " + marca), kExecucaoIniciada);
    // The program runs apart from the caller, so the test polls for up to two seconds before
    // checking.
    for (int i = 0; i < 200 && !std::filesystem::exists(marca); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(marca));
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("rodou")));
    EXPECT_TRUE(caixas.textos.empty());
}

TEST(ExecutaPrograma, FalhasSaoExplicadas) {
    CaixasGravadas caixas;
    // Each failure returns a code and shows one box; a missing or empty program name counts as not
    // found.
    EXPECT_EQ(ExecutaPrograma("programa-que-nao-existe-voz"), kExecucaoArquivoNaoEncontrado);
    EXPECT_EQ(ExecutaPrograma(""), kExecucaoArquivoNaoEncontrado);
    EXPECT_EQ(ExecutaPrograma("/etc/passwd"), kExecucaoAcessoNegado);
    ASSERT_EQ(caixas.textos.size(), 3u);
    EXPECT_EQ(caixas.textos[0], "Nome do executável inválido.");
    EXPECT_EQ(caixas.textos[2], "Não foi possível executar este módulo.");
    caixas.textos.clear();
    // The codes map to the texts in the listed order; code 8's text matches the box shown for the
    // access-denied launch above.
    for (uint32_t r : {0u, 2u, 3u, 11u, 8u}) {
        MostraErroExecucao(r);
    }
    EXPECT_EQ(caixas.textos,
              (std::vector<std::string>{
                  "Falta memória para executar este módulo.", "Nome do executável inválido.",
                  "Caminho do executável inválido.", "O módulo a ser executado é inválido.",
                  "Não foi possível executar este módulo."}));
}

// The profiler reads time only through CTimer::Tique, so advancing this counter sets exact
// durations.
uint32_t g_tique = 1000;
uint32_t TiqueDeTeste() {
    return g_tique;
}

TEST(CTimer, TempoProprioSemAsOperacoesChamadas) {
    CTimer::Tique = TiqueDeTeste;
    g_tique = 1000;
    HivesTemporarios hives;
    PastaTemporaria pasta;
    {
        CTimer timer;
        { EscopoRastreio inativo(&timer, "Nada"); }
        EXPECT_TRUE(timer.Entradas().empty());
        timer.Inicia();
        {
            EscopoRastreio externo(&timer, "CExtratoBase::Grava");
            g_tique += 10;
            {
                EscopoRastreio interno(&timer, "CCNSBase::Inicializa");
                g_tique += 30;
            }
            g_tique += 5;
            {
                EscopoRastreio interno(&timer, "CCNSBase::Inicializa");
                g_tique += 20;
            }
        }
        ASSERT_EQ(timer.Entradas().size(), 2u);
        EXPECT_EQ(timer.Entradas()[0].nome, "CExtratoBase::Grava");
        // The outer scope's own time is 10 + 5 = 15 ticks; the 30 and 20 spent in the nested
        // scopes go to CCNSBase::Inicializa, which totals 50 over two calls with its caller noted.
        EXPECT_EQ(timer.Entradas()[0].total, 15u);
        EXPECT_EQ(timer.Entradas()[0].chamadas, 1u);
        EXPECT_EQ(timer.Entradas()[1].total, 50u);
        EXPECT_EQ(timer.Entradas()[1].chamadas, 2u);
        EXPECT_EQ(timer.Entradas()[1].chamador, "CExtratoBase::Grava");
        EXPECT_EQ(timer.Chamadas(), 3u);
        // Total is 65 ticks over 3 calls, and percentages drop their fraction: 50 of 65 is 76.9,
        // shown as 076, and 15 of 65 is 23.07, shown as 023.
        EXPECT_EQ(timer.Relatorio(),
                  "TIME           T/C   %     CALLED     FUNCTION\n"
                  "00:00:065 - 00 - 100 - 00000003 - Total\n"
                  "00:00:050 - 00 - 076 - 00000002 - CCNSBase::Inicializa\n"
                  "00:00:015 - 00 - 023 - 00000001 - CExtratoBase::Grava\n");
        timer.DefineArquivo(true, pasta.Em("perfil.log"));
    }
    // Destroyed while active: the report goes to the log file after a date line.
    const std::string log = LeArquivo(pasta.Em("perfil.log"));
    EXPECT_NE(log.find("\nTIME           T/C"), std::string::npos);
    EXPECT_NE(log.find("00000002 - CCNSBase::Inicializa\n"), std::string::npos);
}

}  // namespace
