// Reconciliation runs that are killed, raced, refused or fail half-way, on real files and the
// suite stand-in's treasury, counted after the fact: entries lost, numbers repeated, half pairs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "foundation/dates.h"
#include "foundation/suite/fabrica_servicos.h"
#include "foundation/suite/tesouraria.h"
#include "server/statements/extrato_base.h"
#include "server/statements/pending_marks.h"
#include "server/statements/store_records.h"
#include "suite/instalacao_teste.h"
#include "suite/servicos_sqlite.h"

namespace {

constexpr uint16_t kBanco = 5;
constexpr uint16_t kFilial = 1;
constexpr int kDias = 8;      // one round per day of July 2010
constexpr int kPorDia = 120;  // credits of equal amount and date per day
constexpr int64_t kValor = 100000;

uint16_t Julho(int dia) {
    return CodificaData(static_cast<unsigned>(dia), 7, 2010);
}

tagREGEXT_BANPS Credito(int dia) {
    tagREGEXT_BANPS e{};
    e.Valor = CURRENCY{kValor};
    std::snprintf(e.Data, sizeof e.Data, "%02d/07/10", dia);
    e.Natureza = '+';
    e.Conciliado = 'N';
    return e;
}

// What the statement and the treasury hold for the bank, counted.
struct Contagem {
    size_t extratos = 0;          // statement entries
    size_t pares = 0;             // statement entries reconciled
    size_t numerosRepetidos = 0;  // a number carried by more than one entry of one side
    size_t meiosPares = 0;        // a number on one side only
    uint32_t maiorNumero = 0;
};

void Avisa(int fd) {
    const char c = 'x';
    (void)!::write(fd, &c, 1);
}

// The n-th treasury mark of a run, and whether the run stops after making it or before.
struct MarcaDeCorte {
    int marca;
    bool depois;
};

// The suite's treasury, whose process stops for good at the mark it is given, once it has told
// the test through `avisa`.
class TesourariaQueParaNaMarca final : public ITreasury {
  public:
    TesourariaQueParaNaMarca(MarcaDeCorte corte, int avisa)
        : real_(static_cast<ITreasury*>(NovaTesourariaSqlite().release())),
          corte_(corte),
          avisa_(avisa) {}

    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                       int32_t lNumeroSessao) override {
        return real_->Inicializa(bsEmpresa, iUsuario, lNumeroSessao);
    }
    HRESULT BuscaComplementoLancamento(int32_t lPosicaoReg, uint16_t iMesAno,
                                       tagREG_TESOURARIA_CONCILIACAO* reg,
                                       std::string* bsComplemento) override {
        return real_->BuscaComplementoLancamento(lPosicaoReg, iMesAno, reg, bsComplemento);
    }
    HRESULT BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA filtro, const std::string& bsBancos,
                                       int32_t lReservado, int32_t* lQuantidade) override {
        return real_->BuscaQuantidadeLancamentos(filtro, bsBancos, lReservado, lQuantidade);
    }
    HRESULT BuscaApenasPonteirosLancamentos(int32_t lQuantidade,
                                            REG_PONTEIRO_TESOURARIA* ponteiros) override {
        return real_->BuscaApenasPonteirosLancamentos(lQuantidade, ponteiros);
    }
    HRESULT BuscaRegistrosLancamentos(int32_t lQuantidade, const REG_PONTEIRO_TESOURARIA* ponteiros,
                                      tagREG_TESOURARIA_CONCILIACAO* registros) override {
        return real_->BuscaRegistrosLancamentos(lQuantidade, ponteiros, registros);
    }
    HRESULT GravaConciliacao(uint16_t iMesAno, int32_t lPosicaoReg, int32_t lMarca, int32_t lNumero,
                             int32_t lOrigem, char cLado, uint16_t iDataDisponibilidade) override {
        const bool para = ++marcas_ == corte_.marca;
        if (para && !corte_.depois) {
            Para();
        }
        const HRESULT hr = real_->GravaConciliacao(iMesAno, lPosicaoReg, lMarca, lNumero, lOrigem,
                                                   cLado, iDataDisponibilidade);
        if (para) {
            Para();
        }
        return hr;
    }

  private:
    [[noreturn]] void Para() const {
        Avisa(avisa_);
        for (;;) {
            ::pause();
        }
    }

    std::unique_ptr<ITreasury> real_;
    MarcaDeCorte corte_;
    int avisa_;
    int marcas_ = 0;
};

class Robustez : public InstalacaoExemplo {
  protected:
    void SetUp() override {
        InstalacaoExemplo::SetUp();
        const std::string arquivo = Variante([](nlohmann::json& j) {
            j["contas_bancarias"].push_back(j["contas_bancarias"][0]);
            j["contas_bancarias"].back()["conta"] = kBanco;
            for (int dia = 1; dia <= kDias; ++dia) {
                char data[16];
                std::snprintf(data, sizeof data, "%02d/07/2010", dia);
                for (int i = 0; i < kPorDia; ++i) {
                    j["tesouraria"].push_back({{"data_lancamento", data},
                                               {"documento", std::to_string(9000 + i)},
                                               {"valor", "10,00"},
                                               {"conta_entrada", kBanco},
                                               {"filial", kFilial},
                                               {"historico", 2},
                                               {"forma_pagamento", 3}});
                }
            }
        });
        std::string erro;
        ASSERT_EQ(CarregaEmpresa(kEmpresaExemplo, arquivo, erro), S_OK) << erro;
        CExtratoBase extrato;
        ASSERT_EQ(extrato.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
        for (int dia = 1; dia <= kDias; ++dia) {
            for (int i = 0; i < kPorDia; ++i) {
                int32_t posicao = 0;
                ASSERT_EQ(extrato.GravaEx(kFilial, kBanco, 0, Credito(dia), 1, &posicao), S_OK);
            }
        }
    }

    static HRESULT Automatica(int dia) {
        CExtratoBase extrato;
        HRESULT hr = extrato.Inicializa(kEmpresaExemplo, 1, 1);
        if (SUCCEEDED(hr)) {
            hr = extrato.ProcessaConciliacaoAutomatica(Julho(dia), Julho(dia), 0, kBanco, kFilial,
                                                       0, nullptr);
        }
        extrato.Finaliza();
        return hr;
    }

    // Starts a process that runs the automatic reconciliation of the day; it exits with 0 on
    // success and 1 on a failure. It writes to `avisa` when it starts, or with `corte` when it
    // stops at that mark.
    static pid_t AutomaticaEmProcesso(int dia, int avisa = -1,
                                      std::optional<MarcaDeCorte> corte = std::nullopt) {
        const pid_t filho = ::fork();
        if (filho == 0) {
            if (corte) {
                FabricaServicosPadrao().Registra(ITreasury::kClasse, [corte, avisa] {
                    return std::make_unique<TesourariaQueParaNaMarca>(*corte, avisa);
                });
            } else if (avisa >= 0) {
                Avisa(avisa);
            }
            ::_exit(SUCCEEDED(Automatica(dia)) ? 0 : 1);
        }
        return filho;
    }

    static Contagem Conta(int ultimoDia) {
        CExtratoBase extrato;
        EXPECT_EQ(extrato.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
        tagARRAY_CONCILIACAO r;
        EXPECT_EQ(extrato.BuscaConciliacao("T", "T", Julho(1), Julho(ultimoDia), Julho(1), kBanco,
                                           kFilial, &r),
                  S_OK);
        Contagem c;
        std::map<uint32_t, int> extrato_;
        std::map<uint32_t, int> tesouraria;
        for (const auto& e : r.pListaExtratos) {
            ++c.extratos;
            if (e.cTipoConciliacao != 0) {
                ++c.pares;
                ++extrato_[e.lNumeroConciliacao];
            }
        }
        for (const auto& t : r.pListaTesouraria) {
            if (t.iPonteiroContaEnt == kBanco && t.lNumeroConciliacaoEnt != 0) {
                ++tesouraria[static_cast<uint32_t>(t.lNumeroConciliacaoEnt)];
            }
        }
        for (const auto* lado : {&extrato_, &tesouraria}) {
            const auto* outro = lado == &extrato_ ? &tesouraria : &extrato_;
            for (const auto& [numero, vezes] : *lado) {
                c.numerosRepetidos += vezes > 1;
                c.meiosPares += outro->count(numero) == 0;
                c.maiorNumero = std::max(c.maiorNumero, numero);
            }
        }
        uint32_t contador = 0;
        EXPECT_EQ(extrato.GetUltimoNrConciliacao(kBanco, &contador), S_OK);
        EXPECT_GE(contador, c.maiorNumero);
        return c;
    }

    // After one more run of the day: every entry up to it there and paired once, on both sides.
    static void ConfereDiasConciliados(int dia) {
        ASSERT_EQ(Automatica(dia), S_OK);
        const Contagem c = Conta(dia);
        EXPECT_EQ(c.extratos, static_cast<size_t>(dia * kPorDia));
        EXPECT_EQ(c.pares, static_cast<size_t>(dia * kPorDia));
        EXPECT_EQ(c.numerosRepetidos, 0u);
        EXPECT_EQ(c.meiosPares, 0u);
    }

    // The open statement entries and treasury entries of 01/07, through a session of `extrato`.
    static tagARRAY_CONCILIACAO AbertosDoPrimeiroDia(CExtratoBase& extrato) {
        tagARRAY_CONCILIACAO r;
        EXPECT_EQ(extrato.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
        EXPECT_EQ(
            extrato.BuscaConciliacao("N", "N", Julho(1), Julho(1), Julho(1), kBanco, kFilial, &r),
            S_OK);
        EXPECT_FALSE(r.pListaExtratos.empty());
        EXPECT_FALSE(r.pListaTesouraria.empty());
        return r;
    }

    std::string Dados(const std::string& nome) const { return Em("dados/cl/" + nome); }
};

int Espera(pid_t filho) {
    int status = 0;
    ::waitpid(filho, &status, 0);
    return status;
}

// kill -9 at a different moment of each round, then the next run of the company: nothing lost,
// no number handed out twice, no pair marked on one side only. Odd days are killed a while after
// the run starts, at whatever it is doing; even days at a treasury mark, between the first pair
// and the last one.
TEST_F(Robustez, RodadaMortaNoMeioNaoDeixaMeioPar) {
    constexpr MarcaDeCorte kCortes[] = {
        {1, false}, {kPorDia / 2, true}, {kPorDia - 1, false}, {1, true}};
    size_t cortadasNoMeio = 0;
    size_t meiosParesAntesDaProxima = 0;
    for (int dia = 1; dia <= kDias; ++dia) {
        std::optional<MarcaDeCorte> corte;
        if (dia % 2 == 0) {
            corte = kCortes[dia / 2 - 1];
        }
        int aviso[2];
        ASSERT_EQ(::pipe(aviso), 0);
        const pid_t filho = AutomaticaEmProcesso(dia, aviso[1], corte);
        // Only the child writes: a run that ends without its notice ends the read too.
        ::close(aviso[1]);
        char sinal = 0;
        const ssize_t lido = ::read(aviso[0], &sinal, 1);
        ::close(aviso[0]);
        ASSERT_EQ(lido, 1) << "a rodada do dia " << dia << " terminou sem ser cortada";
        if (!corte) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40 * (dia - 1)));
        }
        ::kill(filho, SIGKILL);
        Espera(filho);
        const Contagem cortada = Conta(dia);
        const size_t antes = static_cast<size_t>((dia - 1) * kPorDia);
        meiosParesAntesDaProxima += cortada.meiosPares;
        cortadasNoMeio += cortada.pares > antes && cortada.pares < antes + kPorDia;
        if (corte) {
            // Each pair is marked on the statement, then in the treasury.
            EXPECT_EQ(cortada.pares, antes + static_cast<size_t>(corte->marca)) << dia;
            EXPECT_EQ(cortada.meiosPares, corte->depois ? 0u : 1u) << dia;
        }
        ConfereDiasConciliados(dia);
    }
    std::printf(
        "[ figures ] %d rounds of %d pairs killed with SIGKILL, %zu of them at a treasury mark; "
        "%zu cut half-way; %zu half pairs left by the cut runs before the next run completed "
        "them\n",
        kDias, kPorDia, std::size(kCortes), cortadasNoMeio, meiosParesAntesDaProxima);
}

// Two runs of the same account and day at once, with equal amounts: each reconciliation once.
TEST_F(Robustez, DuasRodadasAoMesmoTempoNaoQuebramPares) {
    int recusadas = 0;
    for (int dia = 1; dia <= kDias; ++dia) {
        const pid_t a = AutomaticaEmProcesso(dia);
        const pid_t b = AutomaticaEmProcesso(dia);
        for (pid_t filho : {a, b}) {
            const int status = Espera(filho);
            ASSERT_TRUE(WIFEXITED(status));
            recusadas += WEXITSTATUS(status) != 0;
        }
        ConfereDiasConciliados(dia);
    }
    std::printf(
        "[ figures ] %d rounds of two simultaneous runs; %d runs refused while the other "
        "held the counter\n",
        kDias, recusadas);
}

TEST_F(Robustez, ContadorDanificadoEhRecusadoSemMarcarNada) {
    ASSERT_EQ(Automatica(1), S_OK);
    const std::string contador = Dados(kArquivoNumeros);
    const std::string antes = LeArquivo(contador);
    GravaArquivo(contador, antes + std::string(5, '\x07'));
    EXPECT_EQ(Automatica(2), HResultDeCodigo(kErroArquivoInvalido));
    EXPECT_EQ(LeArquivo(contador), antes + std::string(5, '\x07'));
    EXPECT_EQ(Conta(2).pares, static_cast<size_t>(kPorDia));
}

TEST_F(Robustez, ContadorSumidoRecomecaDoMaiorNumeroDosLancamentos) {
    ASSERT_EQ(Automatica(1), S_OK);
    ASSERT_EQ(Automatica(2), S_OK);
    std::filesystem::remove(Dados(kArquivoNumeros));
    ASSERT_EQ(Automatica(3), S_OK);
    const Contagem c = Conta(3);
    EXPECT_EQ(c.maiorNumero, static_cast<uint32_t>(3 * kPorDia));
    EXPECT_EQ(c.numerosRepetidos, 0u);
    EXPECT_EQ(c.meiosPares, 0u);
}

TEST_F(Robustez, RodadaSemParesNaoAcrescentaRegistro) {
    ASSERT_EQ(Automatica(1), S_OK);
    const std::string antes = LeArquivo(Dados(kArquivoNumeros));
    ASSERT_EQ(Automatica(1), S_OK);
    EXPECT_EQ(LeArquivo(Dados(kArquivoNumeros)), antes);
    CExtratoBase extrato;
    ASSERT_EQ(extrato.Inicializa(kEmpresaExemplo, 1, 1), S_OK);
    EXPECT_EQ(extrato.ProcessaConciliacaoManual(0, nullptr, 0, nullptr, 7), S_OK);
    EXPECT_EQ(LeArquivo(Dados(kArquivoNumeros)), antes);
}

// A statement that cannot be rewritten (another writer holds it): the automatic and the manual
// run answer the failure, and neither side of any pair is marked.
TEST_F(Robustez, ReescritaQueFalhaNaoEhSucessoNemDeixaMeioPar) {
    CExtratoBase extrato;
    const tagARRAY_CONCILIACAO r = AbertosDoPrimeiroDia(extrato);
    CArquivoDados ocupado;
    char nome[16];
    std::snprintf(nome, sizeof nome, "CLE%05u.%03u", unsigned{kBanco}, unsigned{kFilial});
    ASSERT_EQ(ocupado.Abre(Dados(nome), 'G', 24, false), 0);
    const HRESULT esperado = HResultDeCodigo(kErroCompartilhamento);
    EXPECT_EQ(Automatica(1), esperado);
    EXPECT_EQ(extrato.ProcessaConciliacaoManual(1, r.pListaExtratos.data(), 1,
                                                r.pListaTesouraria.data(), kBanco),
              esperado);
    ocupado.Fecha();
    const Contagem c = Conta(1);
    EXPECT_EQ(c.pares, 0u);
    EXPECT_EQ(c.meiosPares, 0u);
    ASSERT_EQ(Automatica(1), S_OK);
    EXPECT_EQ(Conta(1).pares, static_cast<size_t>(kPorDia));
}

// The marks a cut run listed are made by the next run before it reads anything.
TEST_F(Robustez, MarcasPendentesSaoCompletadasPelaProximaRodada) {
    CExtratoBase extrato;
    const tagARRAY_CONCILIACAO r = AbertosDoPrimeiroDia(extrato);
    const auto& e = r.pListaExtratos.front();
    const auto& t = r.pListaTesouraria.front();
    RegistroMarca lado{};
    lado.cTipo = 'T';
    lado.cLado = 'E';
    lado.iMesAno = MesAnoDaData(t.iDataLancamento);
    lado.lPosicao = static_cast<uint32_t>(t.lPosicaoReg);
    lado.lNumero = 1;
    lado.lOrigem = 11;
    RegistroMarca entrada{};
    entrada.cTipo = 'X';
    entrada.cLado = 'A';
    entrada.iFilial = e.iFilial;
    entrada.iConta = kBanco;
    entrada.lPosicao = e.Posicao;
    entrada.lNumero = 1;
    // A list cut while it was written (no closing record) is dropped; a whole one is completed.
    struct Caso {
        bool inteira;
        size_t pares;
    };
    for (const Caso& caso : {Caso{false, 0}, Caso{true, 1}}) {
        {
            MarcasPendentes marcas;
            ASSERT_EQ(marcas.Abre(Dados("")), S_OK);
            ASSERT_EQ(marcas.Registra({entrada, lado}), S_OK);
            if (!caso.inteira) {
                std::filesystem::resize_file(Dados(kArquivoMarcas), 3 * sizeof(RegistroMarca));
            }
        }
        ASSERT_EQ(Automatica(2), S_OK);
        const Contagem c = Conta(1);
        EXPECT_EQ(c.pares, caso.pares);
        EXPECT_EQ(c.meiosPares, 0u);
    }
}

}  // namespace
