// The options of a command: "--name value" pairs and "--flag" switches.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class Argumentos {
  public:
    // `comValor`: the options that take a value; every other "--name" is a switch.
    Argumentos(const std::vector<std::string>& palavras, const std::set<std::string>& comValor);

    bool Tem(const std::string& nome) const;
    std::string Valor(const std::string& nome, const std::string& padrao = {}) const;
    // What was wrong with the words (an unknown option, a value missing); empty when nothing.
    const std::string& Erro() const { return erro_; }

  private:
    std::map<std::string, std::string> valores_;
    std::set<std::string> chaves_;
    std::string erro_;
};
