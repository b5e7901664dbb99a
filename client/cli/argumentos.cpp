/*
 * Parses a command's words into "--name value" pairs and "--flag" switches, checked against the
 * sets the command passes in. It stops at the first bad word and keeps the reason in `erro_`.
 * Every accepted option, with or without a value, goes into `presentes_`, so `Tem` answers for
 * both kinds, while `Valor` only knows the options that took one.
 */
#include "client/cli/argumentos.h"

Argumentos::Argumentos(const std::vector<std::string>& palavras,
                       const std::set<std::string>& comValor, const std::set<std::string>& chaves) {
    for (size_t i = 0; i < palavras.size(); ++i) {
        const std::string& p = palavras[i];
        // Words shorter than three characters are refused, so a bare "--" or "-x" is an error just
        // like a word without the leading dashes.
        if (p.size() < 3 || p.rfind("--", 0) != 0) {
            erro_ = "argumento inesperado: " + p;
            return;
        }
        const std::string nome = p.substr(2);
        if (comValor.count(nome)) {
            if (i + 1 >= palavras.size()) {
                erro_ = "falta o valor de --" + nome;
                return;
            }
            // The next word is taken as the value whatever it looks like, so "--arquivo --csv"
            // stores "--csv" as the file and skips it as an option.
            valores_[nome] = palavras[++i];
        } else if (nome != "help" && !chaves.count(nome)) {
            erro_ = "opção desconhecida: --" + nome;
            return;
        }
        presentes_.insert(nome);
    }
}

bool Argumentos::Tem(const std::string& nome) const {
    return presentes_.count(nome) > 0;
}

std::string Argumentos::Valor(const std::string& nome, const std::string& padrao) const {
    const auto it = valores_.find(nome);
    return it == valores_.end() ? padrao : it->second;
}
