// The options of a command: "--name value" pairs and "--flag" switches. Every command declares
// both; any other word is an error, so a misspelt or unknown option never goes unnoticed.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class Argumentos {
  public:
    // `comValor`: the options that take a value; `chaves`: the switches ("help" is always one).
    Argumentos(const std::vector<std::string>& palavras, const std::set<std::string>& comValor,
               const std::set<std::string>& chaves = {});

    bool Tem(const std::string& nome) const;
    std::string Valor(const std::string& nome, const std::string& padrao = {}) const;
    // What was wrong with the words (an unknown option, a value missing); empty when nothing.
    const std::string& Erro() const { return erro_; }

  private:
    std::map<std::string, std::string> valores_;
    std::set<std::string> presentes_;
    std::string erro_;
};
