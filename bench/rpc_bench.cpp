// The cost of crossing to a real rivedu on a Unix socket, beside the same work in process:
// 10,000 sequential Le calls, the same calls answered at once by the server's shell (the
// transport alone), and one BuscaRegistrosMovimento of 10,000 entries. The "Tls" variants make
// the same calls to the same server as a desktop does, over TCP on loopback with TLS 1.3 and the
// office's certificates. The "ComNucleoOcupado" variants measure the small calls again while a
// child process keeps one processor busy (it inherits the benchmark's processor affinity: run the
// benchmark under `taskset -c` on two processors to see one of them taken).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/proxies.h"
#include "server/host/tls/certificates.h"
#include "server/host/tls/tls_settings.h"
#include "server/statements/tqcl_extrato.h"
#include "suite/instalacao_temporaria.h"
#include "suite/registra_servicos.h"

namespace {

constexpr int kEntradas = 10000;

// This machine's office certificate in its hive: the server's while the server starts (with the
// port it listens on), the desktop's when the benchmark connects as a desktop.
void GravaRede(const rivedu::ArquivosCertificado& ac, const rivedu::ArquivosCertificado& proprio,
               uint16_t porta) {
    CRegistro reg;
    reg.Cria(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\VO Zerovire\\") + rivedu::kChaveRede);
    reg.GravaTexto("CertificadoAC", ac.certificado);
    reg.GravaTexto("Certificado", proprio.certificado);
    reg.GravaTexto("Chave", proprio.chave);
    reg.GravaNumero("Porta", porta);
    reg.GravaTexto("Endereco", "127.0.0.1");
}

rivedu::ArquivosCertificado Emite(const PastaTemporaria& pasta, rivedu::PapelCertificado papel,
                                  const std::string& nome, const rivedu::ArquivosCertificado& ac) {
    rivedu::PedidoCertificado pedido;
    pedido.papel = papel;
    pedido.nome = nome;
    const rivedu::ArquivosCertificado destino{pasta.Em(nome + ".crt"), pasta.Em(nome + ".key")};
    std::string erro;
    rivedu::EmiteCertificado(pedido, ac, destino, &erro);
    return destino;
}

// A statement object of the server over a TLS connection of its own, as a desktop has it.
std::unique_ptr<ITQCL_Extrato> ExtratoPorTls(uint16_t porta) {
    std::shared_ptr<rivedu::ConexaoCliente> conexao;
    if (FAILED(rivedu::ConexaoCliente::ConectaTls("127.0.0.1", porta, &conexao))) {
        return nullptr;
    }
    std::unique_ptr<ITQCL_Extrato> extrato;
    conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto resposta = conexao->Fabrica().criaExtratoRequest().send().wait(espera);
        if (SUCCEEDED(resposta.getHr())) {
            extrato = std::make_unique<rivedu::ProxyExtrato>(conexao, resposta.getObjeto());
        }
        return resposta.getHr();
    });
    return extrato;
}

struct Ambiente {
    Ambiente() {
        UsaSocketTemporario(hives.Pasta());
        using rivedu::PapelCertificado;
        const auto ac = Emite(hives.Pasta(), PapelCertificado::Ac, "escritorio", {});
        const auto servidor = Emite(hives.Pasta(), PapelCertificado::Servidor, "servidor", ac);
        const auto desktop = Emite(hives.Pasta(), PapelCertificado::Desktop, "desktop", ac);
        const uint16_t porta = PortaTcpLivre();
        GravaRede(ac, servidor, porta);
        std::string erro;
        InstalaComEmpresa(hives.Pasta(), "BENCH",
                          std::string(VOZ_SHARE_DIR) + "/exemplos/empresa-demo.json", erro);
        RegistraServicosSuite();
        ExecutaPrograma(RIVEDU_PATH, {"-RegServer"});
        TQCL_Extrato local;
        local.Inicializa("BENCH", 1, 1);
        tagREGEXT_BANPS e{};
        std::strcpy(e.Data, "18/06/10");
        e.Natureza = '+';
        std::strcpy(e.cHistBco, "LANCAMENTO");
        for (int i = 1; i <= kEntradas; ++i) {
            e.Valor.int64 = i;
            int32_t posicao = 0;
            local.GravaEx(1, 1, 0, e, 0, &posicao);
            posicoes.push_back(posicao);
        }
        rivedu::CriaInstancia(CLSID_TQCL_Extrato, &remoto);
        remoto->Inicializa("BENCH", 1, 1);
        remoto->InicializaExtrato(1, 1);
        rivedu::CriaInstancia(CLSID_TQCL_Extrato, &semSessao);
        // The server started with the server's certificate and opened its port; this process
        // now connects to it as a desktop.
        GravaRede(ac, desktop, porta);
        tls = ExtratoPorTls(porta);
        if (tls) {
            tls->Inicializa("BENCH", 1, 1);
            tls->InicializaExtrato(1, 1);
        }
        tlsSemSessao = ExtratoPorTls(porta);
    }

    HivesTemporarios hives;
    std::vector<int32_t> posicoes;
    std::unique_ptr<ITQCL_Extrato> remoto;
    // An object without Inicializa: its server shell answers E_UNEXPECTED with no work at all.
    std::unique_ptr<ITQCL_Extrato> semSessao;
    // The same two over TLS.
    std::unique_ptr<ITQCL_Extrato> tls;
    std::unique_ptr<ITQCL_Extrato> tlsSemSessao;
};

Ambiente& Dados() {
    static Ambiente ambiente;
    return ambiente;
}

// Stops the benchmark when the TLS objects could not be made.
bool Pronto(benchmark::State& state, const ITQCL_Extrato* extrato) {
    if (extrato == nullptr) {
        state.SkipWithError("sem conexão TLS com o servidor");
    }
    return extrato != nullptr;
}

void Le(benchmark::State& state, ITQCL_Extrato* extrato) {
    if (!Pronto(state, extrato)) {
        return;
    }
    tagREGEXT_BANPS e{};
    for (auto _ : state) {
        for (int i = 0; i < kEntradas; ++i) {
            extrato->Le(Dados().posicoes[static_cast<size_t>(i)], &e);
        }
    }
}

void BuscaRegistros(benchmark::State& state, ITQCL_Extrato* extrato) {
    if (!Pronto(state, extrato)) {
        return;
    }
    std::vector<tagREGEXT_BANPS> registros(kEntradas);
    for (auto _ : state) {
        extrato->BuscaRegistrosMovimento(1, 1, kEntradas, Dados().posicoes.data(),
                                         registros.data());
        benchmark::DoNotOptimize(registros.data());
    }
}

TQCL_Extrato& Local() {
    static TQCL_Extrato local;
    static bool pronto = [] {
        local.Inicializa("BENCH", 1, 1);
        local.InicializaExtrato(1, 1);
        return true;
    }();
    (void)pronto;
    return local;
}

// A child process that spins for as long as the object lives.
class NucleoOcupado {
  public:
    NucleoOcupado() : filho_(::fork()) {
        if (filho_ == 0) {
            for (;;) {
                benchmark::ClobberMemory();
            }
        }
    }
    ~NucleoOcupado() {
        if (filho_ > 0) {
            ::kill(filho_, SIGKILL);
            ::waitpid(filho_, nullptr, 0);
        }
    }
    NucleoOcupado(const NucleoOcupado&) = delete;
    NucleoOcupado& operator=(const NucleoOcupado&) = delete;

  private:
    pid_t filho_;
};

void LeEmProcesso(benchmark::State& s) {
    Dados(), Le(s, &Local());
}
void LeNoServidor(benchmark::State& s) {
    Le(s, Dados().remoto.get());
}
void ChamadaSemTrabalhoNoServidor(benchmark::State& s) {
    Le(s, Dados().semSessao.get());
}
void BuscaRegistrosEmProcesso(benchmark::State& s) {
    Dados(), BuscaRegistros(s, &Local());
}
void BuscaRegistrosNoServidor(benchmark::State& s) {
    BuscaRegistros(s, Dados().remoto.get());
}
void LeNoServidorTls(benchmark::State& s) {
    Le(s, Dados().tls.get());
}
void ChamadaSemTrabalhoNoServidorTls(benchmark::State& s) {
    Le(s, Dados().tlsSemSessao.get());
}
void BuscaRegistrosNoServidorTls(benchmark::State& s) {
    BuscaRegistros(s, Dados().tls.get());
}

void LeEmProcessoComNucleoOcupado(benchmark::State& s) {
    Dados();
    NucleoOcupado ocupado;
    Le(s, &Local());
}
void LeNoServidorComNucleoOcupado(benchmark::State& s) {
    Dados();
    NucleoOcupado ocupado;
    Le(s, Dados().remoto.get());
}
void ChamadaSemTrabalhoComNucleoOcupado(benchmark::State& s) {
    Dados();
    NucleoOcupado ocupado;
    Le(s, Dados().semSessao.get());
}

BENCHMARK(LeEmProcesso)->Unit(benchmark::kMillisecond);
BENCHMARK(LeNoServidor)->Unit(benchmark::kMillisecond);
BENCHMARK(LeNoServidorTls)->Unit(benchmark::kMillisecond);
BENCHMARK(ChamadaSemTrabalhoNoServidor)->Unit(benchmark::kMillisecond);
BENCHMARK(ChamadaSemTrabalhoNoServidorTls)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaRegistrosEmProcesso)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaRegistrosNoServidor)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaRegistrosNoServidorTls)->Unit(benchmark::kMillisecond);
BENCHMARK(LeEmProcessoComNucleoOcupado)->Unit(benchmark::kMillisecond);
BENCHMARK(LeNoServidorComNucleoOcupado)->Unit(benchmark::kMillisecond);
BENCHMARK(ChamadaSemTrabalhoComNucleoOcupado)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
