// The client's quoted includes of "client/razuda/..." form no circle, counting a header and its
// source as one unit; and the session document reaches no view, not even through another header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefixo = "client/razuda/";

// A unit: the path under client/razuda without the extension ("extratos/grade_extratos").
using Grafo = std::map<std::string, std::set<std::string>>;

// Strips everything from the last dot, so "extratos/grade_extratos.h" and
// "extratos/grade_extratos.cpp" both become "extratos/grade_extratos".
std::string Unidade(const std::string& caminho) {
    return caminho.substr(0, caminho.find_last_of('.'));
}

// Walks every .h and .cpp under the root given by RAZUDA_FONTES. It maps each unit to the units
// its quoted "client/razuda/..." includes name. Only lines that begin with #include count.
Grafo LeGrafo() {
    const fs::path raiz = RAZUDA_FONTES;
    const std::regex inclusao("^\\s*#\\s*include\\s+\"client/razuda/([^\"]+)\"");
    Grafo grafo;
    for (const auto& entrada : fs::recursive_directory_iterator(raiz)) {
        const std::string extensao = entrada.path().extension().string();
        if (!entrada.is_regular_file() || (extensao != ".h" && extensao != ".cpp")) {
            continue;
        }
        // grafo[unidade] creates an entry even for a file that includes nothing, so the graph's
        // size is the number of units found.
        const std::string unidade = Unidade(fs::relative(entrada.path(), raiz).generic_string());
        std::set<std::string>& destinos = grafo[unidade];
        std::ifstream arquivo(entrada.path());
        std::string linha;
        std::smatch achado;
        while (std::getline(arquivo, linha)) {
            // An include of the file's own unit, such as a .cpp including its .h, is dropped, so a
            // header and its source never count as a circle.
            if (std::regex_search(linha, achado, inclusao) && Unidade(achado[1]) != unidade) {
                destinos.insert(Unidade(achado[1]));
            }
        }
    }
    return grafo;
}

// A circle as "a -> b -> a", or empty.
std::string Circulo(const Grafo& grafo) {
    std::map<std::string, int> estado;  // 1 on the path, 2 done
    std::vector<std::string> caminho;
    std::string achado;
    // Depth-first walk. A unit whose state is still 1 is on the current path, so reaching it again
    // closes a circle.
    auto visita = [&](auto& self, const std::string& u) -> bool {
        estado[u] = 1;
        caminho.push_back(u);
        if (auto it = grafo.find(u); it != grafo.end()) {
            for (const std::string& v : it->second) {
                // The circle is written from the first occurrence of v on the path. With a -> b
                // and b -> a, the path is [a, b] when b reaches a, giving "a -> " + "b -> " + "a"
                // = "a -> b -> a".
                if (estado[v] == 1) {
                    bool dentro = false;
                    for (const std::string& p : caminho) {
                        dentro = dentro || p == v;
                        if (dentro) {
                            achado += p + " -> ";
                        }
                    }
                    achado += v;
                    return true;
                }
                // Reading estado[v] inserts a 0 for an unseen unit, including one named by an
                // include but having no file of its own.
                if (estado[v] == 0 && self(self, v)) {
                    return true;
                }
            }
        }
        caminho.pop_back();
        estado[u] = 2;
        return false;
    };
    // The walk restarts from each unit not yet visited, and the first circle found is the one
    // returned.
    for (const auto& [u, destinos] : grafo) {
        if (estado[u] == 0 && visita(visita, u)) {
            return achado;
        }
    }
    return {};
}

std::string NomeDoArquivo(const std::string& unidade) {
    // Keeps the text after the last slash: "sessao/documento" gives "documento". With no slash,
    // npos + 1 wraps to 0 and the whole string is kept.
    return unidade.substr(unidade.find_last_of('/') + 1);
}

}  // namespace

TEST(InclusoesDoCliente, NaoFormamCirculo) {
    const Grafo grafo = LeGrafo();
    // A wrong root would give an empty graph, which has no circle, so this guards against the next
    // check passing trivially.
    ASSERT_GT(grafo.size(), 80u);
    EXPECT_EQ(Circulo(grafo), "");
}

TEST(InclusoesDoCliente, ODocumentoNaoAlcancaNenhumaVisao) {
    const std::set<std::string> visoes = {
        "arvore_extratos", "grade_extratos",   "formulario_lancamento", "leiaute_grid",
        "leiaute_form",    "janela_principal", "paineis_sessao",        "janela_conciliacao"};
    const Grafo grafo = LeGrafo();
    std::string documento;
    for (const auto& [u, destinos] : grafo) {
        // If several units are named "documento", the last one in the map's order is the one
        // checked.
        if (NomeDoArquivo(u) == "documento") {
            documento = u;
        }
    }
    ASSERT_FALSE(documento.empty());
    std::set<std::string> alcancadas;
    std::vector<std::string> pendentes = {documento};
    while (!pendentes.empty()) {
        const std::string u = pendentes.back();
        pendentes.pop_back();
        if (auto it = grafo.find(u); it != grafo.end()) {
            for (const std::string& v : it->second) {
                // A unit already reached is not pushed again, so the walk ends even when the
                // includes form a circle.
                if (alcancadas.insert(v).second) {
                    pendentes.push_back(v);
                }
            }
        }
    }
    for (const std::string& u : alcancadas) {
        // Only the file name is compared, so a view of that name in any directory fails the test.
        EXPECT_EQ(visoes.count(NomeDoArquivo(u)), 0u) << "o documento inclui " << u;
    }
}
