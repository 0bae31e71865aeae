#pragma once

class clsOption;

// What the income-valuation screen computes: the income value by capitalising a net income
// (methods ① to ③) or by discounting (method ④, DCF). A factor or rate of 0 counts as not given
// and is skipped; nothing divides by 0 and no infinity reaches a field.
namespace IncomeValueFigures {

// F_HYOKA_KBN: 1, 2 and 3 select methods ②, ③ and ④; anything else method ①.
enum class Method { NetOfExpenseRatio = 0, GrossYield = 1, NetOfExpenses = 2, Dcf = 3 };
Method MethodOf(double stored);

struct Capitalisation {
    Method method = Method::NetOfExpenseRatio;
    double grossIncome = 0;      // 総収益
    double expenseRatio = 0;     // 費用率 (a fraction)
    double totalExpenses = 0;    // 総費用
    double netIncome = 0;        // 純収益 as typed (used by ① without an expense ratio)
    double rentCorrection = 0;   // 家賃等補正
    double rate = 0;             // 還元利回り or 粗利回り (％)
    double otherCorrection = 0;  // その他補正
};
struct CapitalisedValue {
    double netIncome = 0;     // what the net-income field shows
    bool netIncomeTyped = false;  // ① without an expense ratio: the field is typed in
    double trialValue = 0;    // whole yen
    double incomeValue = 0;   // rounded by "収益価格"
};
CapitalisedValue Capitalise(const Capitalisation &typed, const clsOption &options);

struct Discounting {
    double resaleYear = 0;             // n: resale at the start of year n
    double netIncomesPresentValue = 0; // sum of the present values of years 1 to n−1
    double yearNetIncome = 0;          // net income of year n
    double terminalRate = 0;           // 最終還元利回り (％)
    double discountRate = 0;           // 複利現価率 (％)
};
struct DiscountedValue {
    double trialReversion = 0;   // whole yen
    double reversion = 0;        // rounded by "復帰価格"
    double factor = 0;           // present-value factor, five decimals
    double reversionPresentValue = 0;
    double trialValue = 0;
    double incomeValue = 0;      // rounded by "収益価格"
    double netIncomesShare = 0;  // ％ of the income value, one decimal; 0 without an income value
    double reversionShare = 0;
};
DiscountedValue Discount(const Discounting &typed, const clsOption &options);

// One year of the holding period (from 1), its net income received at the year's end:
// factor 1 / (1 + rate)^year to five decimals, present value in whole yen.
struct DiscountedYear {
    double factor = 0;
    double presentValue = 0;
};
DiscountedYear DiscountYear(int year, double netIncome, double discountRate);

}  // namespace IncomeValueFigures
