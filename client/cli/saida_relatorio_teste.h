// For the report tests: the files a report command printed, and what they hold.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/test_support.h"

// The path ending in `extensao` that the command printed; empty when it printed none.
inline std::string CaminhoImpresso(const std::string& saida, const std::string& extensao) {
    std::istringstream linhas(saida);
    for (std::string linha; std::getline(linhas, linha);) {
        if (linha.ends_with(extensao)) {
            return linha;
        }
    }
    return {};
}

// The rows of a CSV report file, without the byte order mark and the line ends.
inline std::vector<std::string> LinhasCsv(const std::string& caminho) {
    std::ifstream csv(caminho, std::ios::binary);
    std::vector<std::string> linhas;
    for (std::string linha; std::getline(csv, linha);) {
        if (linha.starts_with("\xEF\xBB\xBF")) {
            linha.erase(0, 3);
        }
        if (!linha.empty() && linha.back() == '\r') {
            linha.pop_back();
        }
        linhas.push_back(linha);
    }
    return linhas;
}

// The text of a PDF report file as pdftotext lays it out.
inline std::string TextoDoPdf(const std::string& caminho) {
    return ExecutaPrograma("pdftotext", {"-layout", caminho, "-"}).texto;
}

// Keeps a copy of the PDF report file and a picture of its first page (`nome`.pdf and
// `nome`.png in the test's working folder, the build folder), to be looked at.
inline void GuardaExemplo(const std::string& pdf, const std::string& nome) {
    std::filesystem::copy_file(pdf, nome + ".pdf",
                               std::filesystem::copy_options::overwrite_existing);
    ExecutaPrograma("pdftoppm",
                    {"-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", pdf, nome});
}

// The rows of the parts, one part after the other.
inline std::vector<std::string> Juntas(std::initializer_list<std::vector<std::string>> partes) {
    std::vector<std::string> todas;
    for (const auto& parte : partes) {
        todas.insert(todas.end(), parte.begin(), parte.end());
    }
    return todas;
}
