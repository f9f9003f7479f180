<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>Mirvane</name>
    <message>
        <source>このミルヴァンについて</source>
        <translation>About Mirvane</translation>
    </message>
    <message>
        <source>ミルヴァン３号B for Windows 3.1&#13;Mirvane desk calculator&#13;for the Linux desktop&#13;(C) 2026 the Mirvane project&#13;https://mirvane.invalid</source>
        <translation>Mirvane No. 3B for Windows 3.1&#13;Mirvane desk calculator&#13;for the Linux desktop&#13;(C) 2026 the Mirvane project&#13;https://mirvane.invalid</translation>
    </message>
    <message>
        <source>ミルヴァン３号</source>
        <translation>Mirvane</translation>
    </message>
    <message>
        <source>60進</source>
        <translation>DMS</translation>
    </message>
    <message>
        <source>結果ｺﾋﾟｰ(<byte value="x1e"/>C<byte value="x1f"/>ｿ)</source>
        <translation><byte value="x1e"/>Copy</translation>
    </message>
    <message>
        <source>計算</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>変数(<byte value="x1e"/>V<byte value="x1f"/>ﾋ)</source>
        <translation><byte value="x1e"/>Variables</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞ関数(<byte value="x1e"/>U<byte value="x1f"/>ﾅ)</source>
        <translation>F<byte value="x1e"/>unctions</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ(<byte value="x1e"/>O<byte value="x1f"/>ﾗ)</source>
        <translation><byte value="x1e"/>Options</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ(<byte value="x1e"/>A<byte value="x1f"/>ﾁ)</source>
        <translation><byte value="x1e"/>About</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(<byte value="x1e"/>H<byte value="x1f"/>ｸ)</source>
        <translation><byte value="x1e"/>Help</translation>
    </message>
    <message>
        <source>閉じる(<byte value="x1e"/>X<byte value="x1f"/>ｻ)</source>
        <translation>C<byte value="x1e"/>lose</translation>
    </message>
    <message>
        <source>変数一覧</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>値:</source>
        <translation>Val:</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>ユーザー定義関数</source>
        <translation>User Functions</translation>
    </message>
    <message>
        <source>%sの式</source>
        <translation>%s expression</translation>
    </message>
    <message>
        <source>関数名１:</source>
        <translation>Name 1:</translation>
    </message>
    <message>
        <source>関数名２:</source>
        <translation>Name 2:</translation>
    </message>
    <message>
        <source>関数名３:</source>
        <translation>Name 3:</translation>
    </message>
    <message>
        <source>関数名４:</source>
        <translation>Name 4:</translation>
    </message>
    <message>
        <source>関数名５:</source>
        <translation>Name 5:</translation>
    </message>
    <message>
        <source>式:</source>
        <translation>=</translation>
    </message>
    <message>
        <source>ユーザー関数の引数は10個までです.&#13;引数の値は変数@0～@9に渡されます.</source>
        <translation>A function takes up to 10 arguments,&#13;passed to it in @0 to @9.</translation>
    </message>
    <message>
        <source>オプション設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>ミルヴァンの常駐(<byte value="x1e"/>R<byte value="x1f"/>ｽ)</source>
        <translation>Stay <byte value="x1e"/>resident</translation>
    </message>
    <message>
        <source>常に手前に表示 (<byte value="x1e"/>M<byte value="x1f"/>ﾓ)</source>
        <translation>Always on <byte value="x1e"/>top</translation>
    </message>
    <message>
        <source>計算結果を自動コピー (<byte value="x1e"/>C<byte value="x1f"/>ｿ)</source>
        <translation>Auto <byte value="x1e"/>copy results</translation>
    </message>
    <message>
        <source>元のサイズに戻す(<byte value="x1e"/>R<byte value="x1f"/>ﾓ)</source>
        <translation><byte value="x1e"/>Restore</translation>
    </message>
    <message>
        <source>移動(<byte value="x1e"/>M<byte value="x1f"/>ｲ)</source>
        <translation><byte value="x1e"/>Move</translation>
    </message>
    <message>
        <source>サイズ変更(<byte value="x1e"/>S<byte value="x1f"/>ｻ)</source>
        <translation><byte value="x1e"/>Size</translation>
    </message>
    <message>
        <source>最小化(<byte value="x1e"/>N<byte value="x1f"/>ｻ)</source>
        <translation>Mi<byte value="x1e"/>nimize</translation>
    </message>
    <message>
        <source>最大化(<byte value="x1e"/>X<byte value="x1f"/>ｻ)</source>
        <translation>Ma<byte value="x1e"/>ximize</translation>
    </message>
    <message>
        <source>閉じる(<byte value="x1e"/>C<byte value="x1f"/>ﾄ)</source>
        <translation><byte value="x1e"/>Close</translation>
    </message>
    <message>
        <source>ミルヴァンを使う(<byte value="x1e"/>R<byte value="x1f"/>ｽ)</source>
        <translation><byte value="x1e"/>Open Mirvane</translation>
    </message>
    <message>
        <source>このミルヴァンについて...(<byte value="x1e"/>A<byte value="x1f"/>ﾁ)</source>
        <translation><byte value="x1e"/>About Mirvane...</translation>
    </message>
    <message>
        <source>計算結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>数式</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>表示形式</source>
        <translation>Display base</translation>
    </message>
    <message>
        <source>角度の単位</source>
        <translation>Angle unit</translation>
    </message>
    <message>
        <source>ヘルプ文書が見つかりません。
%s</source>
        <translation>The help document is missing:
%s</translation>
    </message>
    <message>
        <source>ヘルプ文書を読み込めません。
%s</source>
        <translation>The help document cannot be read:
%s</translation>
    </message>
    <message>
        <source>'('が見つかりません</source>
        <translation>'(' is missing</translation>
    </message>
    <message>
        <source>'('に対して')'が見つかりません</source>
        <translation>No ')' to match '('</translation>
    </message>
    <message>
        <source>','が見つかりません</source>
        <translation>',' is missing</translation>
    </message>
    <message>
        <source>オーバーレンジです</source>
        <translation>Out of range</translation>
    </message>
    <message>
        <source>無限循環の可能性があります</source>
        <translation>Possibly an endless loop</translation>
    </message>
    <message>
        <source>数式に誤りがあります</source>
        <translation>Error in the expression</translation>
    </message>
    <message>
        <source>'0'で除算しようとしました</source>
        <translation>Division by '0'</translation>
    </message>
    <message>
        <source>'['に対して']'が見つかりません</source>
        <translation>No ']' to match '['</translation>
    </message>
    <message>
        <source>'{'に対して'}'が見つかりません</source>
        <translation>No '}' to match '{'</translation>
    </message>
    <message>
        <source>@0～@9の指定に誤りがあります</source>
        <translation>Bad argument: only @0 to @9</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞｰ関数が定義されていません</source>
        <translation>User function not defined</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞｰ関数の引数が多すぎます</source>
        <translation>Too many arguments for the function</translation>
    </message>
    <message>
        <source>数式の入れ子が深すぎます</source>
        <translation>Expression nested too deeply</translation>
    </message>
    <message>
        <source>数式を入力してください</source>
        <translation>Enter an expression</translation>
    </message>
    <message>
        <source>エラーです(</source>
        <translation> error (</translation>
    </message>
</context>
</TS>
