// 50 desktops (or as many as the first argument says) at once over TLS on loopback, each a
// process with its own hive, installation and desktop certificate, importing a 1,000-line file
// into its own bank account and running the automatic reconciliation of the account. Prints the
// total time and the server's peak memory (VmHWM), then checks what the server stored; exits
// with 1 when a desktop failed or a check did not hold.
#include <cstdio>
#include <cstdlib>

#include "client/cli/escritorio_carga.h"

int main(int argc, char** argv) {
    const int desktops = argc > 1 ? std::atoi(argv[1]) : 50;
    if (desktops < 1 || desktops > 1000) {
        std::fprintf(stderr, "uso: carga_desktops [DESKTOPS]\n");
        return 2;
    }
    EscritorioEmCarga escritorio(desktops);
    if (const std::string erro = escritorio.Prepara(); !erro.empty()) {
        std::fprintf(stderr, "preparo: %s\n", erro.c_str());
        return 1;
    }
    const ResultadoCarga carga = escritorio.Executa(std::chrono::seconds(600));
    std::printf(
        "%d desktops: %.2f s; pico de memória do rivedu (VmHWM): %.1f MB; ao fim (VmRSS): %.1f "
        "MB\n",
        desktops, static_cast<double>(carga.duracao.count()) / 1000.0,
        static_cast<double>(carga.picoMemoriaServidorKb) / 1024.0,
        static_cast<double>(carga.memoriaServidorAoFimKb) / 1024.0);
    for (const auto& [passo, tempos] : {std::pair{"importação", carga.importacoes},
                                        std::pair{"conciliação", carga.conciliacoes}}) {
        if (!tempos.empty()) {
            std::printf("%s: a primeira terminou em %.2f s, a última em %.2f s\n", passo,
                        static_cast<double>(tempos.front().count()) / 1000.0,
                        static_cast<double>(tempos.back().count()) / 1000.0);
        }
    }
    int falhas = 0;
    for (const std::string& falha : carga.falhas) {
        std::printf("falha: %s\n", falha.c_str());
        ++falhas;
    }
    for (const std::string& problema : escritorio.Confere()) {
        std::printf("conferência: %s\n", problema.c_str());
        ++falhas;
    }
    if (falhas == 0) {
        std::printf(
            "conferência: todos os lançamentos gravados uma vez e conciliados como esperado\n");
    }
    return falhas == 0 ? 0 : 1;
}
