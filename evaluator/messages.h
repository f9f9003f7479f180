#pragma once
// Every text the evaluator shows the user, in one place.

namespace EvaluatorMessage {

inline constexpr const char kOpenParenMissing[] = "'('が見つかりません";
inline constexpr const char kCloseParenMissing[] = "'('に対して')'が見つかりません";
inline constexpr const char kCommaMissing[] = "','が見つかりません";
inline constexpr const char kOverRange[] = "オーバーレンジです";
inline constexpr const char kEndlessLoop[] = "無限循環の可能性があります";
inline constexpr const char kSyntaxError[] = "数式に誤りがあります";
inline constexpr const char kDivideByZero[] = "'0'で除算しようとしました";
inline constexpr const char kCloseBracketMissing[] = "'['に対して']'が見つかりません";
inline constexpr const char kCloseBraceMissing[] = "'{'に対して'}'が見つかりません";
inline constexpr const char kBadArgument[] = "@0～@9の指定に誤りがあります";
inline constexpr const char kUndefinedFunction[] = "ﾕｰｻﾞｰ関数が定義されていません";
inline constexpr const char kTooManyArguments[] = "ﾕｰｻﾞｰ関数の引数が多すぎます";
inline constexpr const char kNestedTooDeep[] = "数式の入れ子が深すぎます";
// Not the evaluator's own: what a program over it shows for an empty text, which it is not
// given. Here so that the calculator and mirvane-calc show the same.
inline constexpr const char kEnterExpression[] = "数式を入力してください";

// A math error reads: kind word + kMathErrorInfix + routine name + kMathErrorSuffix.
inline constexpr const char kMathDomain[] = "DOMAIN";
inline constexpr const char kMathSing[] = "SING";
inline constexpr const char kMathOverflow[] = "OVERFLOW";
inline constexpr const char kMathUnderflow[] = "UNDERFLOW";
inline constexpr const char kMathTLoss[] = "TLOSS";
inline constexpr const char kMathPLoss[] = "PLOSS";
inline constexpr const char kMathOther[] = "MATH";
inline constexpr const char kMathErrorInfix[] = "エラーです(";
inline constexpr const char kMathErrorSuffix[] = ")";

} // namespace EvaluatorMessage
